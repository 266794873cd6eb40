// The page's controls around the engine: the main window's fields, the picture, the Observer
// View, the animation and a link that carries the view. The engine draws every pixel.
'use strict';

(function () {
const PictureSize = 394; // what Save Picture writes, as the export does without --size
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

VexiloModule().then(start, () => unsupported(location.protocol === 'file:'
  ? 'This page is opened from a file, and browsers let no such page load Vexilo\'s engine. ' +
    'Serve its folder instead: make web-serve does, and prints the address to open.'
  : 'Vexilo\'s engine could not be loaded in this browser.'));

function start(engine) {
  const fields = spinFields(name => (name in rangeIndex
    ? {min: engine._vexilo_range_min(rangeIndex[name]), max: engine._vexilo_range_max(rangeIndex[name])}
    : null), changed);

  const figureList = byId('figure');
  for (let i = 0; i < engine._vexilo_figure_count(); ++i)
    figureList.add(new Option(engine.UTF8ToString(engine._vexilo_figure_name(i)), String(i)));
  // A figure of the user's own that the engine made at index, a model or a formula's surface:
  // in the list under its name.
  function listOwnFigure(index) {
    if (index === figureList.options.length)
      figureList.add(new Option(engine.UTF8ToString(engine._vexilo_figure_name(index)), String(index)));
  }
  // The same, chosen, at its presets, drawn even where the values stay.
  function chooseOwnFigure(index) {
    listOwnFigure(index);
    observerFigure = -1; // the observer starts again where it sees the whole new figure
    figureList.value = String(index);
    showFigure();
  }
  const formulas = formulaFigures(engine, chooseOwnFigure);

  const picture = byId('picture');
  const observerCanvas = byId('observer');
  const parallel = byId('parallel');
  const showObserver = byId('show-observer');
  const pictureOnScreen = byId('picture-on-screen');
  let deferring = false, redrawDeferred = false;

  // The five values by their fields' names, which are the command line's options.
  const valueNames = ['azimuth', 'elevation', 'distance', 'screen', 'to-camera'];
  const sceneValues = () => valueNames.map(name => fields[name].read());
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
    const values = sceneValues();
    const pointer = engine._vexilo_render(figureIndex(), ...values, projection(), size);
    showPixels(picture, pointer, size, size);
    pipeline.shown();
    tellWhatIsDrawn(values, engine.UTF8ToString(engine._vexilo_failure()),
                    engine._vexilo_shows_figure() === 1);
    if (++redraws === 1)
      performance.mark('first picture');
    if (showObserver.checked)
      redrawObserver();
    divided.redraw();
    pageLink.write();
  }

  // What the picture shows, in words: its text alternative, and what went wrong, as the export
  // tells it, with the values as options: those outside the window's ranges, else all of them.
  function tellWhatIsDrawn(values, failure, showsFigure) {
    const options = valueNames.map((name, k) => `--${name} ${values[k]}`);
    const outside = options.filter(
      (_, k) => values[k] < fields[valueNames[k]].min || values[k] > fields[valueNames[k]].max);
    const name = figureList.selectedOptions[0].text;
    showWords(byId('failure'), failure === '' ? ''
      : `Cannot draw with ${(outside.length > 0 ? outside : options).join(' ')}: ${failure.replace(/\r/g, '\n')}`);
    showWords(byId('nothing-shown'), failure !== '' || showsFigure ? ''
      : `Nothing of the ${name} lands in the picture with ${options.join(' ')}.`);
    const said = `The ${name} from azimuth ${values[0]}, elevation ${values[1]} and distance ` +
      `${values[2]}, through a screen ${values[3]} wide at ${values[4]} from the eye, in ` +
      `${parallel.checked ? 'parallel' : 'perspective'} projection` +
      (failure !== '' ? ': it cannot be drawn.' : showsFigure ? '.' : ': nothing of it lands in the picture.') +
      pipeline.said();
    if (picture.getAttribute('aria-label') !== said)
      picture.setAttribute('aria-label', said);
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
    observerWords.need(w, h);
    const pointer = engine._vexilo_render_observer(figureIndex(), ...sceneValues(), projection(),
                                                   w, h, pictureOnScreen.checked ? 1 : 0);
    showPixels(observerCanvas, pointer, w, h);
    showWords(byId('observer-note'), engine.UTF8ToString(engine._vexilo_observer_note()));
  }
  const observerWords = observerGlyphs(engine, () => {
    if (showObserver.checked)
      redrawObserver();
    divided.redraw();
    pipeline.redrawPlane();
  });
  function placeObserver(azimuth, elevation, distance) {
    engine._vexilo_observer_place(azimuth, elevation, distance);
    redrawObserver();
    pageLink.write();
  }

  const pipeline = viewingPipeline(engine, {
    picture, figureIndex, redraw, figureName: () => figureList.selectedOptions[0].text,
    redrawObserver: () => {
      if (showObserver.checked)
        redrawObserver();
      divided.redraw();
    },
    startObserver: () => { observerFigure = -1; },
    backingSize, showPixels, showWords, glyphs: observerWords,
  });

  function writePresets() {
    const index = figureIndex();
    valueNames.forEach((name, k) => fields[name].write(engine._vexilo_figure_preset(index, k)));
  }
  const resetView = () => writeThenDrawOnce(writePresets);
  // A figure chosen is drawn even where its presets are the values shown, for the figure is
  // another; a model's refusal belongs to the file that was refused.
  function showFigure() {
    byId('model-failure').hidden = true;
    writeThenDrawOnce(() => {
      writePresets();
      redrawDeferred = true;
    });
  }

  const wrapped = degrees => ((degrees % 360) + 360) % 360;
  const clampElevation = degrees => Math.max(-90, Math.min(90, degrees));


  // A pinch apart brings the eye closer by as much as the fingers part.
  let pinchedFrom = 0;
  gestures(picture, (across, up) => writeThenDrawOnce(() => {
    fields.azimuth.write(wrapped(fields.azimuth.read() + across));
    fields.elevation.write(clampElevation(fields.elevation.read() + up));
  }), () => { pinchedFrom = fields.distance.read(); },
  ratio => fields.distance.write(Math.round(pinchedFrom / ratio)));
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
      p: () => parallel.click(), P: () => parallel.click(), ...pipeline.keys,
    };
    if (event.ctrlKey || event.altKey || event.metaKey || !(event.key in keys))
      return;
    event.preventDefault();
    keys[event.key]();
  });

  gestures(observerCanvas, (across, up) => {
    const [azimuth, elevation, distance] = observerEye();
    placeObserver(wrapped(azimuth + across), clampElevation(elevation + up), distance);
  }, () => { pinchedFrom = observerEye()[2]; }, ratio => {
    const [azimuth, elevation] = observerEye();
    placeObserver(azimuth, elevation, Math.round(pinchedFrom / ratio));
  });
  const zoomObserver = notches => {
    const [azimuth, elevation, distance] = observerEye();
    placeObserver(azimuth, elevation, engine._vexilo_zoomed_distance(
      distance, notches, rangeIndex.observerDistance, 1));
  };
  wheelZooms(observerCanvas, zoomObserver);
  const resetObserver = () => { startObserver(); redrawObserver(); pageLink.write(); };
  observerCanvas.addEventListener('dblclick', resetObserver);
  observerCanvas.addEventListener('keydown', event => {
    const keys = {'+': () => zoomObserver(1), '=': () => zoomObserver(1),
                  '-': () => zoomObserver(-1), Home: resetObserver};
    if (event.key in keys) {
      event.preventDefault();
      keys[event.key]();
    }
  });
  const divided = dividedView(engine, {
    scene: () => [figureIndex(), ...sceneValues(), projection()],
    figureName: () => figureList.selectedOptions[0].text,
    backingSize, showPixels, showWords, gestures, wheelZooms, changed: () => pageLink.write(),
    glyphs: observerWords,
  });

  new ResizeObserver(() => { if (showObserver.checked) redrawObserver(); }).observe(observerCanvas);
  new ResizeObserver(() => redraw()).observe(picture);
  window.addEventListener('resize', redraw); // a zoom changes the device pixel ratio alone

  figureList.addEventListener('change', showFigure);
  byId('reset').addEventListener('click', resetView);
  parallel.addEventListener('change', redraw);
  pictureOnScreen.addEventListener('change', redrawObserver);
  showObserver.addEventListener('change', () => {
    byId('observer-view').hidden = !showObserver.checked;
    if (showObserver.checked) {
      redrawObserver();
      byId('observer-view').scrollIntoView({block: 'nearest'}); // on a phone, under the tick box
    }
    pageLink.write();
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
    redraw(); // the trace counts the pixels of the picture shown again
    canvas.toBlob(blob => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      const name = figureList.selectedOptions[0].text.replace(/\.obj$/i, '');
      link.download = `${name.toLowerCase().replace(/ /g, '-')}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, 'image/png');
  });
  saveAnimation(engine, () => ({
    figure: figureIndex(), values: sceneValues(), parallel: projection(),
    speeds: [fields['azimuth-speed'].read(), fields['elevation-speed'].read()],
    name: figureList.selectedOptions[0].text.replace(/\.obj$/i, ''),
  }), PictureSize);
  modelOpening(engine, chooseOwnFigure);

  const pageLink = viewLink(engine, {
    view: () => [figureIndex(), ...sceneValues(), projection(), showObserver.checked ? 1 : 0,
                 divided.shown() ? 1 : 0],
    read: ([figure, ...rest]) => {
      writeThenDrawOnce(() => {
        listOwnFigure(figure); // a formula the link drew
        figureList.value = String(figure);
        formulas.show(...[0, 1, 2].map(k => engine.UTF8ToString(engine._vexilo_link_formula(k))));
        // A value outside the field's range is drawn as given, as a typed one is.
        valueNames.forEach((name, k) => { fields[name].input.value = String(rest[k]); });
        parallel.checked = rest[5] === 1;
        showObserver.checked = rest[6] === 1;
        byId('observer-view').hidden = !showObserver.checked;
        divided.show(rest[7] === 1);
        observerFigure = figure; // placed by the link
        redrawDeferred = true;
      });
      pipeline.linkRead();
    },
  });

  let redraws = 0;
  const armAnimation = rotationAnimation(engine, fields, writeThenDrawOnce);

  fields['azimuth-speed'].input.value = '0';
  fields['elevation-speed'].input.value = '0';
  pageLink.read();
  document.body.dataset.ready = 'true';
  // What the page's tests read: how many pictures were drawn, the values as the fields hold them,
  // the glyphs still being fetched.
  window.vexiloPage = {redraws: () => redraws, values: sceneValues,
                       glyphsPending: observerWords.pending};
}
})();