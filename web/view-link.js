// The page's link: it carries the view with the command line's option names and values, so that
// a teacher can hand out a view: #figure=Football%20Field&azimuth=60&projection=parallel. The
// engine reads and writes its text; Copy Link copies it.
'use strict';

// page gives view(), the view shown as the engine's link takes it (figure, five values,
// projection, observer shown, After the Division shown), and read(values), which shows the view
// of the link just read, given as the engine's link values 0 to 8. Returns what the page calls:
// write() after each change that the link carries, and read() for the link in the address.
function viewLink(engine, page) {
  const byId = id => document.getElementById(id);

  // A change is in the link at once. Browsers allow a page only so many history writes in a
  // while (Safari: 100 in 30 seconds): past 40 writes in the last 30 seconds, as in a drag or an
  // animation, the link is written once a second.
  let linkWritten = '', linkTimer = 0;
  const linkWrites = [];
  function writeLink() {
    if (linkTimer !== 0)
      return;
    const now = performance.now();
    while (linkWrites.length > 0 && linkWrites[0] < now - 30000)
      linkWrites.shift();
    if (linkWrites.length < 40)
      writeLinkNow();
    else
      linkTimer = setTimeout(writeLinkNow, 1000);
  }
  function writeLinkNow() {
    clearTimeout(linkTimer);
    linkTimer = 0;
    linkWritten = '#' + engine.UTF8ToString(engine._vexilo_link_of(...page.view()));
    if (location.hash !== linkWritten) {
      history.replaceState(null, '', linkWritten);
      linkWrites.push(performance.now());
    }
  }

  function readLink() {
    const text = new TextEncoder().encode(location.hash.replace(/^#/, ''));
    engine.HEAPU8.set(text, engine._vexilo_link_room(text.length));
    engine._vexilo_read_link();
    page.read([0, 1, 2, 3, 4, 5, 6, 7, 8].map(k => engine._vexilo_link_value(k)));
    const leftOut = engine.UTF8ToString(engine._vexilo_link_note());
    const note = byId('url-note');
    note.textContent = leftOut === '' ? ''
      : `Left out of the link, the presets standing in: ${leftOut.split('\n').join('; ')}.`;
    note.hidden = leftOut === '';
  }
  window.addEventListener('hashchange', () => {
    if (location.hash !== linkWritten)
      readLink();
  });

  byId('copy-link').addEventListener('click', () => {
    writeLinkNow();
    const said = byId('copy-said');
    said.textContent = '';
    if (!navigator.clipboard) {
      said.textContent = 'This browser copies only for a page served over https or from this ' +
        'machine: copy the link from the address bar.';
      return;
    }
    navigator.clipboard.writeText(location.href).then(
      () => { said.textContent = 'The link to this view is copied.'; },
      error => { said.textContent = `The browser refused to copy the link (${error.message}): ` +
                                    'copy it from the address bar.'; });
  });

  return {write: writeLink, read: readLink};
}
