#!/usr/bin/env python3
"""Writes the text fixtures with Python's own codecs, so that the tests compare
the editor's reading and writing against an independent implementation."""
from pathlib import Path

here = Path(__file__).resolve().parent

def lines(text, end):
    return text.replace("\n", end)

fixtures = {
    "utf8_crlf.txt": lines("吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。\n", "\r\n").encode("utf-8"),
    "utf8_bom_lf.txt": b"\xef\xbb\xbf" + "見出し\n本文の一行目\n".encode("utf-8"),
    "utf8_bom_twice.txt": b"\xef\xbb\xbf" + "\ufeffabc\n".encode("utf-8"),
    "utf16le_bom.txt": b"\xff\xfe" + lines("テキスト\n二行目𠮷\n", "\r\n").encode("utf-16-le"),
    "utf16be_bom.txt": b"\xfe\xff" + "テキスト\n二行目\n".encode("utf-16-be"),
    "utf32le_bom.txt": b"\xff\xfe\x00\x00" + "テキスト\n".encode("utf-32-le"),
    "cp932.txt": lines("①番の窓口で㈱山田商事の担当者がお待ちしています。\n営業時間は９時～１７時です。ｶﾀｶﾅの案内もあります。\n", "\r\n").encode("cp932"),
    "cp932_short.txt": "テスト".encode("cp932"),
    "eucjp.txt": "今日は良い天気ですね。明日も晴れるでしょう。\nｶﾀｶﾅも書けます。\n".encode("euc_jp"),
    "eucjp_short.txt": "テスト".encode("euc_jp"),
    "iso2022jp.txt": lines("吾輩は猫である。名前はまだ無い。\nどこで生れたかとんと見当がつかぬ。\n", "\r\n").encode("iso2022_jp"),
    "no_final_break.txt": lines("一行目\n最後の行には改行がありません", "\r\n").encode("utf-8"),
    "cr_only.txt": "一行目\r二行目\r".encode("utf-8"),
    "ascii_lf.txt": b"plain ascii\nsecond line\n",
    "empty.txt": b"",
    "binary.bin": bytes(b for b in range(256) if b != 0x0D) * 2,
    "meta_ascii.html": b'<html><head><meta charset="Shift_JIS"><title>Top</title></head>\r\n<body>Hello</body></html>\r\n',
    "meta_http_equiv.html": '<html><head>\r\n<meta http-equiv="Content-Type" content="text/html; charset=shift_jis">\r\n</head><body>日本語</body></html>\r\n'.encode("cp932"),
    "meta_wrong.html": lines('<html><head><meta charset="utf-8"></head><body>\n<p>吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。</p>\n</body></html>\n', "\r\n").encode("cp932"),
    "western.txt": "Grüße aus Köln. Málaga ist schön, sagt René.\n".encode("cp1252"),
    "cp932_kanji_only.html": "<title>会社概要</title>\r\n".encode("cp932"),
    "eucjp_kanji_only.html": "<p>東京</p>\n".encode("euc_jp"),
    "western_french.txt": "Une crème brûlée, encore.\n".encode("cp1252"),
    # 0xED40 is an NEC-selected IBM extension, which CP932 writes back as 0xFA5C.
    "cp932_nec_selected.txt": "漢字と".encode("cp932") + b"\xed\x40" + "の文字を含む文章です。".encode("cp932"),
}

for name, data in fixtures.items():
    (here / name).write_bytes(data)
