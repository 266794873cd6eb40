// The glyphs of the pictures' words, one file for each size, fetched the first time a picture
// needs that size: the Observer View, After the Division and the plane of the division are
// drawn until then without their words.
'use strict';

// loaded() runs once a size's glyphs are in the engine.
function observerGlyphs(engine, loaded) {
  const asked = new Set();
  let fetching = 0;
  // The glyphs of words of that size, fetched unless they were asked for.
  function needSize(size) {
    if (asked.has(size))
      return;
    asked.add(size);
    ++fetching;
    fetch(`glyphs/${size}.bin`)
      .then(response => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then(bytes => {
        // The place is asked for after the bytes are here: no view of the memory is held
        // across the wait, in which the memory may grow.
        engine.HEAPU8.set(new Uint8Array(bytes), engine._vexilo_glyph_bytes(bytes.byteLength));
        engine._vexilo_load_glyphs();
      })
      .catch(() => {}) // the words stay out, as in a picture too large for them
      .finally(() => {
        --fetching;
        loaded();
      });
  }
  return {
    needSize,
    // The glyphs of the words of a width x height Observer View or After the Division.
    need: (width, height) => needSize(engine._vexilo_label_size(width, height)),
    pending: () => fetching,
  };
}
