// A drag, a pinch and a wheel on a picture of the page, read as the desktop reads them: the main
// picture's eye, the observer's and After the Division's camera all move by these.
'use strict';

// One finger or the mouse turns an eye, a degree for every two pixels: across turns the
// azimuth round past 359 and 0, up raises the elevation up to 90 (down lowers it to -90).
// Two fingers pinch: pinchTo(ratio) runs with the fingers' gap over their gap when the pinch
// began, pinchStart() when it begins.
function gestures(canvas, turn, pinchStart, pinchTo) {
  const PixelsPerDegree = 2;
  const down = new Map();
  let start = null, across = 0, up = 0, startGap = 0;
  const gap = () => {
    const [a, b] = down.values();
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  // Each finger that lands or lifts starts the gesture again from where the fingers are.
  const restart = () => {
    across = up = 0;
    start = down.size === 1 ? {...down.values().next().value} : null;
    startGap = down.size === 2 ? gap() : 0;
    if (startGap > 0)
      pinchStart();
  };
  canvas.addEventListener('pointerdown', event => {
    if (event.button !== 0 || down.size === 2)
      return;
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    down.set(event.pointerId, {x: event.clientX, y: event.clientY});
    restart();
  });
  canvas.addEventListener('pointermove', event => {
    if (!down.has(event.pointerId))
      return;
    down.set(event.pointerId, {x: event.clientX, y: event.clientY});
    if (startGap > 0) {
      pinchTo(gap() / startGap);
      return;
    }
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
  const end = event => {
    if (down.delete(event.pointerId))
      restart();
  };
  canvas.addEventListener('pointerup', end);
  canvas.addEventListener('pointercancel', end);
}

// A fine wheel sends parts of a notch; they count once they add up to one.
function wheelZooms(canvas, zoom) {
  const WheelNotch = 120; // a wheel's notch in eighths of a degree, as the desktop counts it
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
