// After the Division, beside the picture: the eye's scene after the perspective division, where
// its pyramid is a box. The slider carries the scene from the pyramid's frame (at its left) to
// after the division (at its right) and Play sweeps it there; the camera is its own, turned by a
// drag or the arrow keys, moved by the wheel, a pinch, + and -, and put back by Home or a
// double-click, as in the desktop's window. The engine holds the camera and the share, and draws
// every pixel.
'use strict';

// page gives the scene as the engine takes it (figure, five values, projection), the page's ways
// to size a canvas, show pixels and words, fetch the glyphs of a picture's words and read a drag
// and a wheel, and changed(), told of every change that the link carries. Returns what the page calls: redraw() after each change of
// the scene, shown(), and show(shown) for a link read, before the redraw that follows it.
function dividedView(engine, page) {
  const byId = id => document.getElementById(id);
  const panel = byId('divided-view'), canvas = byId('divided'), tick = byId('show-divided');
  const slider = byId('division'), play = byId('division-play'), note = byId('divided-note');
  // The slider's steps from the pyramid's frame to after the division, and the sweep's pace, as
  // in the window: the whole way in two seconds.
  const ShareSteps = 100, SweepStepMs = 40, StepsPerSweepStep = 2;

  const percent = () => Math.round(100 * engine._vexilo_divided_share());
  const camera = () => [0, 1, 2].map(k => engine._vexilo_divided_eye(k));

  function redraw() {
    if (!tick.checked)
      return;
    const [w, h] = page.backingSize(canvas, canvas.clientWidth, canvas.clientHeight);
    page.glyphs.need(w, h); // its words are the export's once their glyphs are here
    const scene = page.scene();
    // The segment followed is marked up to the stage shown, as in the Observer View; -1 marks none.
    const stage = engine._vexilo_trace_value(3) > 0 ? engine._vexilo_trace_value(1) : -1;
    const pointer = engine._vexilo_render_divided(...scene, w, h, stage);
    page.showPixels(canvas, pointer, w, h);
    page.showWords(note, engine.UTF8ToString(engine._vexilo_divided_note()));
    const [azimuth, elevation, distance] = camera();
    const said = `After the Division: the ${page.figureName()} ${percent()}% of the way from the ` +
      `pyramid's frame to the box${scene[6] === 1 ? ' that the parallel projection keeps' : ''}, ` +
      `seen by a camera at azimuth ${azimuth}, elevation ${elevation} and distance ${distance}.`;
    if (canvas.getAttribute('aria-label') !== said)
      canvas.setAttribute('aria-label', said);
  }
  function changed() {
    redraw();
    page.changed();
  }

  // The slider shows the share in its steps; a share of a link between two steps is drawn as
  // given.
  function showShare() {
    slider.value = String(percent());
    slider.setAttribute('aria-valuetext', `${percent()}% of the way from the pyramid to the box`);
  }
  function setShareStep(step) {
    engine._vexilo_divided_set_share(step / ShareSteps);
    showShare();
    changed();
  }
  slider.addEventListener('input', () => setShareStep(Number(slider.value)));

  // Play sweeps on from where the slider stands, from its left end if it stands at its right,
  // and stops there. A page that was hidden takes one step rather than the whole way at once.
  let frame = 0, last = 0;
  function sweep(now) {
    let steps = Math.floor((now - last) / SweepStepMs);
    if (steps > 1000 / SweepStepMs) {
      last = now;
      steps = 1;
    }
    last += steps * SweepStepMs;
    if (steps > 0)
      setShareStep(Math.min(ShareSteps, Number(slider.value) + steps * StepsPerSweepStep));
    if (Number(slider.value) >= ShareSteps)
      stop();
    else
      frame = requestAnimationFrame(sweep);
  }
  function start() {
    if (Number(slider.value) >= ShareSteps)
      setShareStep(0);
    play.textContent = 'Pause';
    last = performance.now();
    frame = requestAnimationFrame(sweep);
  }
  function stop() {
    cancelAnimationFrame(frame);
    frame = 0;
    play.textContent = 'Play';
  }
  play.addEventListener('click', () => (frame === 0 ? start() : stop()));

  let pinchedFrom = 0;
  page.gestures(canvas, (across, up) => {
    engine._vexilo_divided_turn(across, up);
    changed();
  }, () => { pinchedFrom = camera()[2]; }, ratio => {
    const [azimuth, elevation] = camera();
    engine._vexilo_divided_place(azimuth, elevation, Math.round(pinchedFrom / ratio));
    changed();
  });
  const zoom = notches => {
    engine._vexilo_divided_zoom(notches);
    changed();
  };
  page.wheelZooms(canvas, zoom);
  const reset = () => {
    engine._vexilo_divided_reset();
    changed();
  };
  canvas.addEventListener('dblclick', reset);
  canvas.addEventListener('keydown', event => {
    const turn = (across, up) => () => {
      engine._vexilo_divided_turn(across, up);
      changed();
    };
    const keys = {
      ArrowLeft: turn(-1, 0), ArrowRight: turn(1, 0), ArrowUp: turn(0, 1), ArrowDown: turn(0, -1),
      '+': () => zoom(1), '=': () => zoom(1), PageUp: () => zoom(1),
      '-': () => zoom(-1), PageDown: () => zoom(-1), Home: reset,
    };
    if (event.ctrlKey || event.altKey || event.metaKey || !(event.key in keys))
      return;
    event.preventDefault();
    keys[event.key]();
  });
  new ResizeObserver(redraw).observe(canvas);

  // Shown or hidden as a link says, drawn with the page's next redraw.
  function show(shown) {
    tick.checked = shown;
    panel.hidden = !shown;
    if (!shown)
      stop();
    showShare();
  }
  tick.addEventListener('change', () => {
    show(tick.checked);
    if (tick.checked) {
      redraw();
      panel.scrollIntoView({block: 'nearest'}); // on a phone, under the tick box
    }
    page.changed();
  });
  showShare();

  return {redraw, show, shown: () => tick.checked};
}
