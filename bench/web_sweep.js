// How many views of a dense sweep the browser build draws otherwise than the desktop's export:
// per figure, every whole azimuth and every second elevation at the figure's presets. Both take
// their sines from the engine's own, so that none should.
//   node --no-experimental-fetch bench/web_sweep.js SITE_DIR NATIVE_PICTURES
'use strict';

const {execFileSync} = require('child_process');
const path = require('path');
const VexiloModule = require(path.resolve(process.argv[2], 'vexilo.js'));
const nativePictures = process.argv[3];

function fnv1a(bytes) {
  let hash = 2166136261;
  for (let i = 0; i < bytes.length; ++i)
    hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

VexiloModule().then(m => {
  let all = 0, allDiffering = 0;
  for (let figure = 0; figure < m._vexilo_figure_count(); ++figure) {
    const preset = [0, 1, 2, 3, 4].map(k => m._vexilo_figure_preset(figure, k));
    const views = [];
    for (let azimuth = 0; azimuth < 360; ++azimuth)
      for (let elevation = -90; elevation <= 90; elevation += 2)
        views.push([figure, azimuth, elevation, ...preset.slice(2), 0, 0, 394]);
    const hashes = execFileSync(nativePictures, ['--hash'], {
      input: views.map(v => v.join(' ')).join('\n') + '\n', maxBuffer: 1 << 26,
      stdio: ['pipe', 'pipe', 'ignore']}).toString().trim().split('\n');
    let differing = 0;
    views.forEach((view, i) => {
      const pointer = m._vexilo_render(figure, view[1], view[2], ...preset.slice(2), 0, 394);
      if (fnv1a(m.HEAPU8.subarray(pointer, pointer + 394 * 394 * 4)) !== hashes[i])
        ++differing;
    });
    all += views.length;
    allDiffering += differing;
    console.log(`${m.UTF8ToString(m._vexilo_figure_name(figure))}: ${differing} of ${views.length} views differ`);
  }
  console.log(`all: ${allDiffering} of ${all} views differ`);
});
