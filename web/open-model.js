// Open Wire Frame...: the chosen OBJ file read by the desktop's own reader in a worker, with
// the bytes read shown and a Cancel, while the page answers; then a new figure after the others,
// or, under a name in the list already, that figure read again. A file that cannot be read
// leaves the list as it was and says why; one too large for the page is refused before it is
// read, with its size.
'use strict';

// Offers the opening where the engine reads models; opened(index) runs with the figure's index
// once a model is one of the list's figures.
function modelOpening(engine, opened) {
  if (typeof engine._vexilo_add_wire_frame !== 'function')
    return;
  const byId = id => document.getElementById(id);
  const modelFile = byId('model-file'), failure = byId('model-failure');
  const progress = byId('model-progress'), bar = byId('model-bar'), said = byId('model-said');
  byId('open-model-box').hidden = false;
  byId('open-model').addEventListener('click', () => modelFile.click());
  const megabytes = bytes => (bytes / 1048576).toFixed(bytes < 10485760 ? 1 : 0);
  const fail = text => {
    failure.textContent = text;
    failure.hidden = false;
  };

  // One file at a time: a second one chosen while the first is read waits for it.
  let opening = Promise.resolve(), reading = null;
  modelFile.addEventListener('change', () => {
    const file = modelFile.files[0];
    modelFile.value = ''; // the same file may be chosen again, once changed
    if (file !== undefined)
      opening = opening.then(() => openModel(file));
  });
  byId('model-cancel').addEventListener('click', () => {
    if (reading !== null)
      reading.end(`${reading.name}: not opened, as asked`);
  });

  function openModel(file) {
    failure.hidden = true;
    const name = new TextEncoder().encode(file.name);
    engine.HEAPU8.set(name, engine._vexilo_model_name(name.length));
    if (engine._vexilo_check_model_size(file.size) !== 0) {
      fail(engine.UTF8ToString(engine._vexilo_model_failure()));
      return Promise.resolve();
    }
    return new Promise(done => {
      const worker = new Worker('model-reader.js');
      reading = {
        name: file.name,
        end(text) {
          worker.terminate();
          reading = null;
          progress.hidden = true;
          said.textContent = text;
          done();
        },
      };
      bar.max = Math.max(file.size, 1);
      bar.value = 0;
      said.textContent = `Reading ${file.name}: 0 of ${megabytes(file.size)} MB`;
      progress.hidden = false;
      worker.onerror = event => {
        event.preventDefault();
        fail(`${file.name}: the page's reader could not start: ${event.message || 'no reason given'}`);
        reading.end('');
      };
      worker.onmessage = ({data}) => {
        if ('read' in data) {
          bar.value = data.read;
          said.textContent = `Reading ${file.name}: ${megabytes(data.read)} of ${megabytes(file.size)} MB`;
        } else if ('parsing' in data) {
          bar.removeAttribute('value'); // no measure of the reader's own progress
          said.textContent = `Reading ${file.name}: its vertices and edges`;
        } else if ('failure' in data) {
          fail(data.failure);
          reading.end('');
        } else {
          const index = madeFigure(data);
          reading.end('');
          if (index < 0)
            fail(engine.UTF8ToString(engine._vexilo_model_failure()));
          else
            opened(index);
        }
      };
      worker.postMessage(file);
    });
  }

  // The model that the worker read, written into the page's engine and made a figure there.
  // The views of the engine's memory are made after the call that makes room, which may grow it.
  function madeFigure({vertices, edges}) {
    if (engine._vexilo_wire_frame_room(vertices.length / 3, edges.length / 2) !== 0)
      return -1;
    const memory = engine.HEAPU8.buffer;
    new Float64Array(memory, engine._vexilo_wire_frame_vertices(), vertices.length).set(vertices);
    new Uint32Array(memory, engine._vexilo_wire_frame_edges(), edges.length).set(edges);
    return engine._vexilo_add_wire_frame();
  }
}
