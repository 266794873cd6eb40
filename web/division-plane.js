// The plane of the division in the Viewing Pipeline, as the window's tab shows it: the segment
// followed, where x/z runs across and y/z up, with the nine regions and their codes, as the
// pipeline has taken it by the stage shown. The engine draws it at the screen's own resolution,
// with its words once their glyphs are here; the note under it says what it cannot show, and its
// text alternative what it shows.
'use strict';

// page: backingSize, showPixels and showWords as the page has them, and glyphs, which fetches
// the glyphs of a size of words as it is needed. Returns redraw(traced), which draws the stage
// shown of the segment traced, or hides the plane where no segment is traced.
function divisionPlane(engine, page) {
  const byId = id => document.getElementById(id);
  const figure = byId('division-plane'), canvas = byId('plane'), note = byId('plane-note');

  function redraw(traced) {
    if (figure.hidden === traced)
      figure.hidden = !traced;
    if (!traced)
      return;
    const [side] = page.backingSize(canvas, canvas.clientWidth, canvas.clientWidth);
    page.glyphs.needSize(engine._vexilo_plane_word_size(side, side));
    const pointer = engine._vexilo_render_plane(engine._vexilo_trace_value(1), side);
    page.showPixels(canvas, pointer, side, side);
    page.showWords(note, engine.UTF8ToString(engine._vexilo_plane_note()));
    const said = engine.UTF8ToString(engine._vexilo_plane_said());
    if (canvas.getAttribute('aria-label') !== said)
      canvas.setAttribute('aria-label', said);
  }
  return {redraw};
}
