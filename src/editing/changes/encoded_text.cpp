#include "editing/changes/encoded_text.h"

#include "editing/files/text_codec.h"

#include <algorithm>

namespace editing {

namespace {

// Characters between marks: an edit encodes about two such parts.
constexpr qsizetype kMarkSpacing = qsizetype(16) * 1024;

// A position that does not split a surrogate pair, at or before `at`.
qsizetype pairStart(QStringView text, qsizetype at) {
    if (at > 0 && at < text.size() && text.at(at).isLowSurrogate() &&
        text.at(at - 1).isHighSurrogate())
        return at - 1;
    return at;
}

bool sameStyle(const TextEncoding &a, const TextEncoding &b) {
    return a.name == b.name && a.bom == b.bom && a.lineEnd == b.lineEnd;
}

using Exceptions = QList<LineEnds::Exception>;

qsizetype firstFrom(const Exceptions &list, qsizetype breakIndex) {
    return std::lower_bound(
               list.begin(), list.end(), breakIndex,
               [](const LineEnds::Exception &e, qsizetype index) { return e.breakIndex < index; }) -
           list.begin();
}

// Whether the line ends of the breaks outside [from, oldTo) of the old text
// are those of the breaks outside [from, newTo) of the new one: the bytes
// kept outside the part encoded again hold the right ends.
bool sameEndsOutside(const Exceptions &was, const Exceptions &now, qsizetype from, qsizetype oldTo,
                     qsizetype newTo) {
    const qsizetype headWas = firstFrom(was, from);
    const qsizetype headNow = firstFrom(now, from);
    if (headWas != headNow || !std::equal(was.begin(), was.begin() + headWas, now.begin()))
        return false;
    const qsizetype tailWas = firstFrom(was, oldTo);
    const qsizetype tailNow = firstFrom(now, newTo);
    if (was.size() - tailWas != now.size() - tailNow)
        return false;
    const qsizetype shift = newTo - oldTo;
    for (qsizetype i = tailWas, j = tailNow; i < was.size(); ++i, ++j) {
        if (was[i].breakIndex + shift != now[j].breakIndex || was[i].kind != now[j].kind)
            return false;
    }
    return true;
}

// Why the text cannot be encoded, as the whole text's encoding says it: a
// part may name another character than the first one that fails.
QString wholeError(const QString &text, const TextEncoding &encoding) {
    return encodeText(text, encoding).error;
}

} // namespace

void EncodedText::clear() {
    m_bytes = QByteArray();
    m_marks.clear();
    m_known = false;
}

EncodedText::Update EncodedText::update(const QString &text, const TextEncoding &encoding,
                                        const TextChange &change) {
    if (m_known && !m_marks.isEmpty() && encodesInParts(encoding.name) &&
        sameStyle(encoding, m_encoding) && !change.lineEndsReplaced) {
        if (std::optional<Update> part = updatePart(text, encoding, change))
            return std::move(*part);
    }
    return encodeWhole(text, encoding);
}

bool EncodedText::encodeFrom(const QString &text, const TextEncoding &encoding, qsizetype from,
                             qsizetype to, qsizetype breaks, QByteArray &out, QList<Mark> &marks) {
    const QStringView view(text);
    if (from == 0 && to == 0) {
        // Nothing but the byte order mark, if any.
        marks.append({0, out.size(), 0});
        const EncodeResult part = encodePart(text, 0, 0, encoding, 0);
        if (!part.ok)
            return false;
        out += part.bytes;
        return true;
    }
    while (from < to) {
        marks.append({from, out.size(), breaks});
        qsizetype end = pairStart(view, std::min(to, from + kMarkSpacing));
        if (end <= from)
            end = std::min(to, from + 2); // a pair
        const EncodeResult part = encodePart(text, from, end - from, encoding, breaks);
        if (!part.ok)
            return false;
        out += part.bytes;
        breaks += view.sliced(from, end - from).count(u'\n');
        from = end;
    }
    return true;
}

EncodedText::Update EncodedText::encodeWhole(const QString &text, const TextEncoding &encoding) {
    Update update;
    update.whole = true;
    const QByteArray before = std::exchange(m_bytes, QByteArray());
    const bool knewBefore = m_known;
    m_known = false;
    m_marks.clear();
    m_encoding = encoding;
    if (!encodesInParts(encoding.name)) {
        EncodeResult encoded = encodeText(text, encoding);
        if (!encoded.ok) {
            update.error = encoded.error;
            return update;
        }
        m_bytes = std::move(encoded.bytes);
    } else {
        // Part by part, which places the marks on the way.
        m_bytes.reserve(text.size() + text.size() / 2 + 8);
        if (!encodeFrom(text, encoding, 0, text.size(), 0, m_bytes, m_marks)) {
            clear();
            update.error = wholeError(text, encoding);
            return update;
        }
        m_marks.append({text.size(), m_bytes.size(), text.count(u'\n')});
    }
    m_known = true;
    update.ok = true;
    update.known = knewBefore;
    if (knewBefore)
        update.change = byteChange(before, m_bytes);
    else
        update.change = ByteChange{0, 0, m_bytes};
    return update;
}

std::optional<EncodedText::Update> EncodedText::updatePart(const QString &text,
                                                           const TextEncoding &encoding,
                                                           const TextChange &change) {
    const qsizetype oldLength = m_marks.last().text;
    const qsizetype p = change.position;
    const qsizetype oldEnd = p + change.removed;
    if (p < 0 || change.removed < 0 || change.added < 0 || oldEnd > oldLength ||
        oldLength - change.removed + change.added != text.size())
        return std::nullopt;
    const qsizetype shift = change.added - change.removed;
    // The part encoded again runs from the last mark before the change to the
    // first after it: the characters beside both are unchanged, so neither
    // splits a pair.
    const auto byText = [](const Mark &m, qsizetype at) { return m.text < at; };
    qsizetype c =
        (std::lower_bound(m_marks.begin(), m_marks.end(), p, byText) - m_marks.begin()) - 1;
    c = std::max<qsizetype>(0, c);
    qsizetype d = std::upper_bound(m_marks.begin(), m_marks.end(), oldEnd,
                                   [](qsizetype at, const Mark &m) { return at < m.text; }) -
                  m_marks.begin();
    d = std::min<qsizetype>(d, m_marks.size() - 1);
    const Mark from = m_marks.at(c);
    const Mark to = m_marks.at(d);
    const qsizetype newTo = to.text + shift;
    if (newTo < from.text || to.byte > m_bytes.size())
        return std::nullopt;

    QByteArray part;
    QList<Mark> marks;
    if (!encodeFrom(text, encoding, from.text, newTo, from.breaks, part, marks)) {
        Update refused;
        refused.error = wholeError(text, encoding);
        clear();
        return refused;
    }
    const qsizetype partBreaks =
        QStringView(text).sliced(from.text, newTo - from.text).count(u'\n');
    const qsizetype breakShift = partBreaks - (to.breaks - from.breaks);
    if (!sameEndsOutside(m_encoding.lineEnds.exceptions(), encoding.lineEnds.exceptions(),
                         from.breaks, to.breaks, to.breaks + breakShift))
        return std::nullopt; // the ends changed elsewhere too: encoded whole

    // Only the bytes that differ go in the change.
    const QByteArrayView old = QByteArrayView(m_bytes).sliced(from.byte, to.byte - from.byte);
    qsizetype head = 0;
    const qsizetype common = std::min(old.size(), part.size());
    while (head < common && old[head] == part[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && old[old.size() - 1 - tail] == part[part.size() - 1 - tail])
        ++tail;
    Update update;
    update.ok = true;
    update.known = true;
    update.change.start = from.byte + head;
    update.change.removed = old.size() - head - tail;
    update.change.inserted = part.sliced(head, part.size() - head - tail);
    m_bytes.replace(update.change.start, update.change.removed, update.change.inserted);

    const qsizetype byteShift = part.size() - old.size();
    for (Mark &m : marks)
        m.byte += from.byte;
    for (qsizetype i = d; i < m_marks.size(); ++i) {
        m_marks[i].text += shift;
        m_marks[i].byte += byteShift;
        m_marks[i].breaks += breakShift;
    }
    m_marks.remove(c, d - c);
    m_marks.insert(c, marks.size(), Mark{});
    std::copy(marks.begin(), marks.end(), m_marks.begin() + c);
    m_encoding = encoding;
    return update;
}

} // namespace editing
