// The page's Save Animation: one full turn of the rotation at the fields' speeds as a GIF, the
// same bytes as `vexilo -o x.gif` for the same values, drawn and encoded a frame at a time with a
// progress bar and Cancel, the page answering between frames.
'use strict';

// view() gives what is drawn now: {figure, values, parallel, speeds, name}.
function saveAnimation(engine, view, size) {
  const byId = id => document.getElementById(id);
  const save = byId('save-animation'), progress = byId('animation-progress');
  const cancel = byId('animation-cancel'), failure = byId('animation-failure');
  let cancelled = false;
  const nextTurn = () => new Promise(resolve => setTimeout(resolve, 0));

  // The frames' bytes, copied out of the engine's memory as each is made; none once cancelled.
  async function frames(current) {
    const count = engine._vexilo_gif_begin(current.figure, ...current.values, current.parallel,
                                           ...current.speeds, size);
    const parts = [];
    progress.max = count;
    let shown = performance.now();
    for (let k = 0; k < count; ++k) {
      if (performance.now() - shown > 30) { // a frame of the page's own now and then
        progress.value = k;
        await nextTurn();
        shown = performance.now();
      }
      if (cancelled)
        return null;
      const bytes = engine._vexilo_gif_next();
      if (bytes === 0)
        throw new Error(engine.UTF8ToString(engine._vexilo_gif_failure()).replace(/\r/g, '\n'));
      parts.push(engine.HEAPU8.slice(bytes, bytes + engine._vexilo_gif_length()));
    }
    return parts;
  }

  save.addEventListener('click', async () => {
    const current = view();
    cancelled = false;
    save.disabled = true;
    progress.value = 0;
    progress.hidden = cancel.hidden = false;
    failure.hidden = true;
    try {
      const parts = await frames(current);
      if (parts !== null) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob(parts, {type: 'image/gif'}));
        link.download = `${current.name.toLowerCase().replace(/ /g, '-')}.gif`;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      }
    } catch (error) {
      failure.textContent = error.message;
      failure.hidden = false;
    } finally {
      save.disabled = false;
      progress.hidden = cancel.hidden = true;
    }
  });
  cancel.addEventListener('click', () => { cancelled = true; });
}
