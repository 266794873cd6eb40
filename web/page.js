// The page's controls around the engine: the main window's fields, the picture, the Observer
// View, the animation and a link that carries the view. The engine draws every pixel.
'use strict';

(function () {
const PictureSize = 394; // what Save Picture writes, as the export does without --size
const PixelsPerDegree = 2;
const WheelNotch = 120; // a wheel's notch in eighths of a degree, as the desktop counts it
const rangeIndex = {azimuth: 0, elevation: 1, distance: 2, screen: 3, 'to-camera': 4,
                    observerDistance: 5};
const byId = id => document.getElementById(id);

function unsupported(text) {
  byId('app').innerHTML = '';
  const message = document.createElement('p');
  message.className = 'unsupported';
  message.textContent = text;
  byId('app').appendChild(message);
}

if (typeof WebAssembly !== 'object' || typeof VexiloModule !== 'function') {
  unsupported('This browser cannot run WebAssembly, which Vexilo\'s engine needs. ' +
              'Any current Firefox, Chrome, Edge or Safari can.');
  return;
}

VexiloModule().then(start, () => unsupported('Vexilo\'s engine could not be loaded in this browser.'));

function start(engine) {
  const fields = spinFields(name => (name in rangeIndex
    ? {min: engine._vexilo_range_min(rangeIndex[name]), max: engine._vexilo_range_max(rangeIndex[name])}
    : null), changed);

  const figureList = byId('figure');
  for (let i = 0; i < engine._vexilo_figure_count(); ++i)
    figureList.add(new Option(engine.UTF8ToString(engine._vexilo_figure_name(i)), String(i)));
  // The five that a link may name; the user's own models come after them and are never named.
  const figureNames = Array.from(figureList.options, option => option.text);
  const isOwnFigure = () => figureIndex() >= figureNames.length;

  const picture = byId('picture');
  const observerCanvas = byId('observer');
  const parallel = byId('parallel');
  const showObserver = byId('show-observer');
  const pictureOnScreen = byId('picture-on-screen');
  let deferring = false, redrawDeferred = false;

  const sceneValues = () => ['azimuth', 'elevation', 'distance', 'screen', 'to-camera']
    .map(name => fields[name].read());
  const figureIndex = () => Number(figureList.value);
  const projection = () => (parallel.checked ? 1 : 0);

  function changed(field) {
    if (field.name.endsWith('-speed'))
      armAnimation();
    else
      redraw();
  }

  // Several writes, one picture: a picture drawn between two of them would never be seen.
  function writeThenDrawOnce(writes) {
    deferring = true;
    redrawDeferred = false;
    try {
      writes();
    } finally {
      deferring = false;
    }
    if (redrawDeferred)
      redraw();
  }

  // Words beside a picture, written only when they change: a write has the browser lay out the
  // page again when the next redraw reads the picture's size.
  function showWords(element, text) {
    if (element.textContent !== text)
      element.textContent = text;
    if (element.hidden !== (text === ''))
      element.hidden = text === '';
  }

  // The canvas takes the engine's pixels where they lie, in its memory, with no copy between.
  // The view is made after the render call: a call that grows the memory detaches the old one.
  // Every pixel of a picture is opaque; a canvas told so takes them without weighing each by its
  // alpha.
  function showPixels(canvas, pointer, width, height) {
    const pixels = new Uint8ClampedArray(engine.HEAPU8.buffer, pointer, width * height * 4);
    canvas.getContext('2d', {alpha: false})
      .putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  // The picture's pixels are its size on the page times the device's pixel ratio, drawn by the
  // engine at that size with one-pixel lines, as the export's --size does.
  function backingSize(canvas, width, height) {
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(width * ratio)), h = Math.max(1, Math.round(height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    return [w, h];
  }

  function redraw() {
    if (deferring) {
      redrawDeferred = true;
      return;
    }
    const [size] = backingSize(picture, picture.clientWidth || PictureSize,
                               picture.clientWidth || PictureSize);
    const pointer = engine._vexilo_render(figureIndex(), ...sceneValues(), projection(), size);
    showPixels(picture, pointer, size, size);
    showWords(byId('failure'), engine.UTF8ToString(engine._vexilo_failure()).replace(/\r/g, '\n'));
    ++redraws;
    writeLink();
    if (showObserver.checked)
      redrawObserver();
  }

  // The Observer View, beside the picture: it follows every redraw and starts again, where it
  // sees the whole scene, for a new figure and on its reset.
  let observerFigure = -1;
  function startObserver() {
    observerFigure = figureIndex();
    engine._vexilo_observer_start(observerFigure, ...sceneValues(), projection());
  }
  function observerEye() {
    return [0, 1, 2].map(k => engine._vexilo_observer_eye(k));
  }
  function redrawObserver() {
    if (observerFigure !== figureIndex())
      startObserver();
    const [w, h] = backingSize(observerCanvas, observerCanvas.clientWidth, observerCanvas.clientHeight);
    const pointer = engine._vexilo_render_observer(figureIndex(), ...sceneValues(), projection(),
                                                   w, h, pictureOnScreen.checked ? 1 : 0);
    showPixels(observerCanvas, pointer, w, h);
    showWords(byId('observer-note'), engine.UTF8ToString(engine._vexilo_observer_note()));
  }
  function placeObserver(azimuth, elevation, distance) {
    engine._vexilo_observer_place(azimuth, elevation, distance);
    redrawObserver();
    writeLink();
  }

  function resetView(always) {
    const index = figureIndex();
    writeThenDrawOnce(() => {
      ['azimuth', 'elevation', 'distance', 'screen', 'to-camera'].forEach(
        (name, k) => fields[name].write(engine._vexilo_figure_preset(index, k)));
      if (always === true)
        redrawDeferred = true;
    });
  }

  // Drag turns an eye, a degree for every two pixels: across turns the azimuth round past 359
  // and 0, up raises the elevation up to 90 (down lowers it to -90).
  function dragTurns(canvas, turn) {
    let start = null, across = 0, up = 0;
    canvas.addEventListener('pointerdown', event => {
      if (event.button !== 0)
        return;
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      start = {x: event.clientX, y: event.clientY};
      across = up = 0;
    });
    canvas.addEventListener('pointermove', event => {
      if (start === null)
        return;
      const nowAcross = Math.trunc((event.clientX - start.x) / PixelsPerDegree);
      const nowUp = Math.trunc((start.y - event.clientY) / PixelsPerDegree);
      const turnAcross = nowAcross - across, turnUp = nowUp - up;
      across = nowAcross;
      up = nowUp;
      if (turnAcross !== 0 || turnUp !== 0)
        turn(turnAcross, turnUp);
    });
    const end = () => { start = null; };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
  }
  const wrapped = degrees => ((degrees % 360) + 360) % 360;
  const clampElevation = degrees => Math.max(-90, Math.min(90, degrees));

  // A fine wheel sends parts of a notch; they count once they add up to one.
  function wheelZooms(canvas, zoom) {
    let remainder = 0;
    canvas.addEventListener('wheel', event => {
      event.preventDefault();
      const lines = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
      const eighths = remainder - Math.round(event.deltaY * lines * WheelNotch / 100);
      const notches = Math.trunc(eighths / WheelNotch);
      remainder = eighths % WheelNotch;
      if (notches !== 0)
        zoom(notches);
    }, {passive: false});
  }

  dragTurns(picture, (across, up) => writeThenDrawOnce(() => {
    fields.azimuth.write(wrapped(fields.azimuth.read() + across));
    fields.elevation.write(clampElevation(fields.elevation.read() + up));
  }));
  const zoomMain = notches => fields.distance.write(engine._vexilo_zoomed_distance(
    fields.distance.read(), notches, rangeIndex.distance, fields.distance.step));
  wheelZooms(picture, zoomMain);
  picture.addEventListener('dblclick', resetView);
  picture.addEventListener('keydown', event => {
    const keys = {
      ArrowLeft: () => fields.azimuth.stepBy(-1), ArrowRight: () => fields.azimuth.stepBy(1),
      ArrowUp: () => fields.elevation.stepBy(1), ArrowDown: () => fields.elevation.stepBy(-1),
      '+': () => zoomMain(1), '=': () => zoomMain(1), PageUp: () => zoomMain(1),
      '-': () => zoomMain(-1), PageDown: () => zoomMain(-1), Home: resetView,
      p: () => parallel.click(), P: () => parallel.click(),
    };
    if (event.ctrlKey || event.altKey || event.metaKey || !(event.key in keys))
      return;
    event.preventDefault();
    keys[event.key]();
  });

  dragTurns(observerCanvas, (across, up) => {
    const [azimuth, elevation, distance] = observerEye();
    placeObserver(wrapped(azimuth + across), clampElevation(elevation + up), distance);
  });
  const zoomObserver = notches => {
    const [azimuth, elevation, distance] = observerEye();
    placeObserver(azimuth, elevation, engine._vexilo_zoomed_distance(
      distance, notches, rangeIndex.observerDistance, 1));
  };
  wheelZooms(observerCanvas, zoomObserver);
  const resetObserver = () => { startObserver(); redrawObserver(); writeLink(); };
  observerCanvas.addEventListener('dblclick', resetObserver);
  observerCanvas.addEventListener('keydown', event => {
    const keys = {'+': () => zoomObserver(1), '=': () => zoomObserver(1),
                  '-': () => zoomObserver(-1), Home: resetObserver};
    if (event.key in keys) {
      event.preventDefault();
      keys[event.key]();
    }
  });
  new ResizeObserver(() => { if (showObserver.checked) redrawObserver(); }).observe(observerCanvas);
  new ResizeObserver(() => redraw()).observe(picture);
  window.addEventListener('resize', redraw); // a zoom changes the device pixel ratio alone

  figureList.addEventListener('change', resetView);
  byId('reset').addEventListener('click', resetView);
  parallel.addEventListener('change', redraw);
  pictureOnScreen.addEventListener('change', redrawObserver);
  showObserver.addEventListener('change', () => {
    byId('observer-view').hidden = !showObserver.checked;
    if (showObserver.checked)
      redrawObserver();
    writeLink();
  });

  // Save Picture: the 394 x 394 picture, pixel for pixel what `vexilo -o` writes for the view.
  byId('save').addEventListener('click', () => {
    const pointer = engine._vexilo_render(figureIndex(), ...sceneValues(), projection(), PictureSize);
    const failure = engine.UTF8ToString(engine._vexilo_failure());
    if (failure !== '') {
      redraw();
      return;
    }
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = PictureSize;
    showPixels(canvas, pointer, PictureSize, PictureSize);
    canvas.toBlob(blob => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      const name = figureList.selectedOptions[0].text.replace(/\.obj$/i, '');
      link.download = `${name.toLowerCase().replace(/ /g, '-')}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  });
  // Open Wire Frame...: the chosen OBJ file read by the desktop's own reader, a new figure after
  // the others, or, under a name in the list already, that figure read again; chosen, at its
  // presets. A file that cannot be read leaves the list as it was and says why.
  if (typeof engine._vexilo_open_wire_frame === 'function') {
    const modelFile = byId('model-file');
    byId('open-model-box').hidden = false;
    byId('open-model').addEventListener('click', () => modelFile.click());
    // One file at a time: a second one chosen while the first is read waits, for both pass
    // through the engine's one place for a model's bytes.
    let opening = Promise.resolve();
    modelFile.addEventListener('change', () => {
      const file = modelFile.files[0];
      modelFile.value = ''; // the same file may be chosen again, once changed
      if (file !== undefined)
        opening = opening.then(() => openModel(file));
    });
    async function openModel(file) {
      const name = new TextEncoder().encode(file.name);
      engine.HEAPU8.set(name, engine._vexilo_model_name(name.length));
      const failure = byId('model-failure');
      const fail = text => {
        failure.textContent = text;
        failure.hidden = false;
      };
      const place = engine._vexilo_model_text(file.size);
      if (place !== 0) {
        try {
          engine.HEAPU8.set(new Uint8Array(await file.arrayBuffer()), place);
        } catch (error) {
          engine._vexilo_model_text(0);
          fail(`${file.name}: cannot be read: ${error.message}`);
          return;
        }
      }
      const index = engine._vexilo_open_wire_frame();
      if (index < 0) {
        fail(engine.UTF8ToString(engine._vexilo_model_failure()));
        return;
      }
      failure.hidden = true;
      if (index === figureList.options.length)
        figureList.add(new Option(engine.UTF8ToString(engine._vexilo_figure_name(index)), String(index)));
      observerFigure = -1; // the observer starts again where it sees the whole new figure
      figureList.value = String(index);
      resetView(true); // drawn even where the view stays, for the model may have changed
    }
  }

  byId('copy-link').addEventListener('click', () => {
    writeLinkNow();
    if (navigator.clipboard)
      navigator.clipboard.writeText(location.href).catch(() => {});
  });

  // The link carries the view with the command line's option names and values, so that a
  // teacher can hand out a view: #figure=Football%20Field&azimuth=60&projection=parallel.
  // Browsers allow a page only so many history writes in a while (Safari: 100 in 30 seconds),
  // so an animation's frames write the link at most twice a second.
  let linkWritten = '', linkTimer = 0;
  function writeLink() {
    if (linkTimer === 0)
      linkTimer = setTimeout(writeLinkNow, 500);
  }
  function writeLinkNow() {
    clearTimeout(linkTimer);
    linkTimer = 0;
    const values = sceneValues();
    const pairs = [...(isOwnFigure() ? [] : [['figure', figureNames[figureIndex()]]]),
                   ...['azimuth', 'elevation', 'distance', 'screen', 'to-camera'].map((n, k) => [n, values[k]]),
                   ['projection', parallel.checked ? 'parallel' : 'perspective']];
    if (showObserver.checked) {
      const [azimuth, elevation, distance] = observerEye();
      pairs.push(['view', 'observer'], ['observer-azimuth', azimuth],
                 ['observer-elevation', elevation], ['observer-distance', distance]);
    }
    linkWritten = '#' + pairs.map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
    if (location.hash !== linkWritten)
      history.replaceState(null, '', linkWritten);
  }

  function readLink() {
    const given = new Map();
    for (const pair of location.hash.replace(/^#/, '').split('&').filter(Boolean)) {
      const at = pair.indexOf('=');
      const decode = text => { try { return decodeURIComponent(text.replace(/\+/g, ' ')); } catch (e) { return text; } };
      given.set(decode(at < 0 ? pair : pair.slice(0, at)), decode(at < 0 ? '' : pair.slice(at + 1)));
    }
    const ignored = [];
    const integer = (key) => {
      const text = given.get(key);
      if (text === undefined)
        return undefined;
      if (!/^[+-]?\d+$/.test(text.trim()) || Math.abs(Number(text)) > 2147483647) {
        ignored.push(`${key}=${text}`);
        return undefined;
      }
      return Number(text);
    };
    writeThenDrawOnce(() => {
      if (given.has('figure')) {
        const index = figureNames.indexOf(given.get('figure'));
        if (index < 0)
          ignored.push(`figure=${given.get('figure')}`);
        else
          figureList.value = String(index);
      }
      const index = figureIndex();
      ['azimuth', 'elevation', 'distance', 'screen', 'to-camera'].forEach((name, k) => {
        const value = integer(name);
        // A value outside the field's range is drawn as given, as a typed one is.
        fields[name].input.value = String(value !== undefined ? value : engine._vexilo_figure_preset(index, k));
      });
      if (given.has('projection')) {
        const kind = given.get('projection');
        if (kind === 'parallel' || kind === 'perspective')
          parallel.checked = kind === 'parallel';
        else
          ignored.push(`projection=${kind}`);
      }
      const view = given.get('view');
      if (view !== undefined && view !== 'main' && view !== 'observer')
        ignored.push(`view=${view}`);
      showObserver.checked = view === 'observer';
      byId('observer-view').hidden = !showObserver.checked;
      startObserver();
      const eye = observerEye();
      const placed = ['observer-azimuth', 'observer-elevation', 'observer-distance'].map(
        (key, k) => { const value = integer(key); return value !== undefined ? value : eye[k]; });
      engine._vexilo_observer_place(...placed);
      for (const key of given.keys())
        if (!['figure', 'azimuth', 'elevation', 'distance', 'screen', 'to-camera', 'projection',
              'view', 'observer-azimuth', 'observer-elevation', 'observer-distance'].includes(key))
          ignored.push(key);
      redrawDeferred = true;
    });
    const note = byId('url-note');
    note.textContent = ignored.length === 0 ? ''
      : `The link's ${ignored.join(', ')} ${ignored.length === 1 ? 'is' : 'are'} not understood and ignored; the figure's presets stand in.`;
    note.hidden = ignored.length === 0;
  }
  window.addEventListener('hashchange', () => {
    if (location.hash !== linkWritten)
      readLink();
  });

  // The rotation at the GIF's pace: each axis takes a one-degree step every 100 / speed
  // whole milliseconds. A frame takes the steps that fell due since the last, so that the pace
  // holds at any frame rate; a page that was hidden starts afresh rather than catching up.
  // Both axes are written before the one picture of the frame. Nothing runs while both stand.
  let redraws = 0;
  const axes = {azimuth: {speed: 'azimuth-speed', last: 0, interval: 0},
                elevation: {speed: 'elevation-speed', last: 0, interval: 0}};
  let frame = 0;
  function armAnimation() {
    const now = performance.now();
    for (const axis of Object.values(axes)) {
      const speed = fields[axis.speed].read();
      const interval = speed > 0 ? engine._vexilo_step_interval(speed) : 0;
      if (interval !== axis.interval)
        axis.last = now;
      axis.interval = interval;
    }
    if (frame === 0 && (axes.azimuth.interval > 0 || axes.elevation.interval > 0))
      frame = requestAnimationFrame(animate);
  }
  function dueSteps(axis, now) {
    if (axis.interval === 0)
      return 0;
    let steps = Math.floor((now - axis.last) / axis.interval);
    if (steps > 1000 / axis.interval) { // hidden for a second or more
      axis.last = now;
      return 1;
    }
    axis.last += steps * axis.interval;
    return steps;
  }
  function animate(now) {
    frame = 0;
    if (axes.azimuth.interval === 0 && axes.elevation.interval === 0)
      return;
    // An axis whose field is being typed into waits: a step would overwrite the text.
    const editing = name => document.activeElement === fields[name].input;
    const azimuthSteps = editing('azimuth') ? 0 : dueSteps(axes.azimuth, now);
    const elevationSteps = editing('elevation') ? 0 : dueSteps(axes.elevation, now);
    if (azimuthSteps > 0 || elevationSteps > 0) {
      writeThenDrawOnce(() => {
        let azimuth = fields.azimuth.read();
        for (let i = 0; i < azimuthSteps; ++i)
          azimuth = engine._vexilo_azimuth_after_step(azimuth);
        if (azimuthSteps > 0)
          fields.azimuth.write(azimuth);
        let elevation = fields.elevation.read();
        for (let i = 0; i < elevationSteps; ++i)
          elevation = engine._vexilo_elevation_after_step(elevation);
        if (elevationSteps > 0)
          fields.elevation.write(elevation);
      });
    }
    frame = requestAnimationFrame(animate);
  }

  fields['azimuth-speed'].input.value = '0';
  fields['elevation-speed'].input.value = '0';
  readLink();
  document.body.dataset.ready = 'true';
  // What the page's tests read: how many pictures were drawn, the values as the fields hold them.
  window.vexiloPage = {redraws: () => redraws, values: sceneValues};
}
})();
