// Runs in the preview's own world: whether the link to href under the point
// (x, y) of the page (CSS pixels of the viewport) is one the user can see
// there. It must be the topmost thing at that point, not transparent or
// hidden, and something of it must be painted there: its text, an image, a
// background. An invisible link over the page makes no click a link's.
function linkVisibleAt(x, y, href) {
  const minOpacity = 0.25;
  const slack = 3; // pixels around a line of text that still count as on it
  const shows = color => {
    const parts = /rgba?\(([^)]*)\)/.exec(color);
    if (!parts)
      return color !== 'transparent';
    const values = parts[1].split(/[,\s/]+/).filter(Boolean);
    return values.length < 4 || parseFloat(values[3]) >= minOpacity;
  };
  const hrefOf = a => typeof a.href === 'string' ? a.href
                                                 : new URL(a.href.baseVal, document.baseURI).href;

  const hit = document.elementFromPoint(x, y);
  if (!hit)
    return false;
  let link = hit.closest('a[href], area[href]');
  let mapped = false;
  if (!link && hit.tagName === 'IMG' && hit.useMap) {
    const name = hit.useMap.replace(/^#/, '');
    const map = Array.from(document.getElementsByTagName('map'))
                    .find(m => m.name === name || m.id === name);
    link = map && Array.from(map.querySelectorAll('area[href]')).find(a => a.href === href);
    mapped = !!link;
  }
  if (!link || hrefOf(link) !== href)
    return false;

  let opacity = 1;
  for (let e = hit; e; e = e.parentElement) {
    const style = getComputedStyle(e);
    opacity *= parseFloat(style.opacity);
    const filter = /opacity\(([\d.]+)(%?)\)/.exec(style.filter);
    if (filter)
      opacity *= parseFloat(filter[1]) / (filter[2] ? 100 : 1);
  }
  if (!(opacity >= minOpacity) || getComputedStyle(hit).visibility !== 'visible')
    return false;
  if (mapped)
    return true; // the image is drawn there

  // Painted at the point: an image or a drawing, or a background of the link
  // or of what it holds there.
  const replaced = /^(IMG|PICTURE|VIDEO|CANVAS|OBJECT|EMBED|IFRAME|INPUT|BUTTON|SELECT|TEXTAREA)$/;
  for (let e = hit; e; e = e.parentElement) {
    const style = getComputedStyle(e);
    if (replaced.test(e.tagName) || shows(style.backgroundColor) ||
        style.backgroundImage !== 'none')
      return true;
    if (e instanceof SVGGraphicsElement && !(e instanceof SVGSVGElement) &&
        (style.fill !== 'none' || style.stroke !== 'none'))
      return true;
    if (e === link)
      break;
  }
  // Or its text, in a colour that shows.
  const walker = document.createTreeWalker(hit, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const style = getComputedStyle(node.parentElement);
    if (style.visibility !== 'visible' || !shows(style.color) ||
        !shows(style.webkitTextFillColor || style.color) || !(parseFloat(style.fontSize) > 0))
      continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      if (x >= r.left - slack && x <= r.right + slack && y >= r.top - slack &&
          y <= r.bottom + slack)
        return true;
    }
  }
  return false;
}
