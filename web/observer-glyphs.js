// The glyphs of the observer's words, one file for each size, fetched the first time the
// Observer View needs that size; drawn until then without its words.
'use strict';

// loaded() runs once a size's glyphs are in the engine.
function observerGlyphs(engine, loaded) {
  const asked = new Set();
  let fetching = 0;
  return {
    // The glyphs of the words of a width x height picture, fetched unless they were asked for.
    need(width, height) {
      const size = engine._vexilo_label_size(width, height);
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
    },
    pending: () => fetching,
  };
}
