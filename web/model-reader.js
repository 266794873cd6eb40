// The page's reader of a model file, in a worker of its own so that the page answers while a
// large model is read: the file in chunks into an engine of the worker's own, the bytes read
// told as they come, then the desktop's reader over them. The model read goes back to the page
// as its vertices and edges, or the reason it cannot be drawn. The page ends the worker to
// cancel.
'use strict';

importScripts('vexilo.js');

const ChunkBytes = 8 << 20;

onmessage = async ({data: file}) => {
  const engine = await VexiloModule();
  const name = new TextEncoder().encode(file.name);
  engine.HEAPU8.set(name, engine._vexilo_model_name(name.length));
  const failure = () => postMessage({failure: engine.UTF8ToString(engine._vexilo_model_failure())});
  const place = engine._vexilo_model_text(file.size);
  if (place === 0) {
    failure();
    return;
  }
  for (let at = 0; at < file.size; at += ChunkBytes) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.slice(at, at + ChunkBytes).arrayBuffer());
    } catch (error) {
      postMessage({failure: `${file.name}: cannot be read: ${error.message}`});
      return;
    }
    engine.HEAPU8.set(bytes, place + at); // the memory's view as it is now, after the wait
    postMessage({read: at + bytes.length});
  }
  postMessage({parsing: true});
  if (engine._vexilo_read_wire_frame() !== 0) {
    failure();
    return;
  }
  const vertices = engine._vexilo_wire_frame_vertices(), edges = engine._vexilo_wire_frame_edges();
  const memory = engine.HEAPU8.buffer;
  const model = {
    vertices: new Float64Array(memory, vertices, engine._vexilo_wire_frame_count(0) * 3).slice(),
    edges: new Uint32Array(memory, edges, engine._vexilo_wire_frame_count(1) * 2).slice(),
  };
  postMessage(model, [model.vertices.buffer, model.edges.buffer]);
};
