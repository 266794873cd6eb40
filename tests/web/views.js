// The views that the page's tests draw in the browser build and compare with the desktop's
// export: figure, azimuth, elevation, distance, screen, to camera, parallel, observer, size.
'use strict';

const presets = [
  [0, 30, 45, 11, 10, 30], [1, 30, 45, 11, 10, 30], [2, 30, 45, 11, 10, 30],
  [3, 30, 45, 17, 10, 30], [4, 90, 30, 225, 5, 2],
];

// Named views that have shown faults in an engine: each figure at its presets, seen through the
// eye and from outside, in both projections, an eye inside the cube, the field close up, a
// picture larger than the window's and views straight down and up.
const table = [];
for (const p of presets) {
  const name = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field'][p[0]];
  table.push({name: `${name} at its presets`, view: [...p, 0, 0, 394]});
  table.push({name: `${name} in parallel`, view: [...p, 1, 0, 394]});
  table.push({name: `${name} from the observer`, view: [...p, 0, 1, 394]});
}
table.push({name: 'an eye inside the cube', view: [0, 30, 45, 1, 10, 30, 0, 0, 394]});
table.push({name: 'the football field close up', view: [4, 60, 20, 40, 5, 2, 0, 0, 394]});
table.push({name: 'the field close up in parallel from outside', view: [4, 60, 20, 40, 5, 2, 1, 1, 394]});
table.push({name: 'the surface four times larger', view: [3, 30, 45, 17, 10, 30, 0, 0, 1576]});
table.push({name: 'the sphere straight from above', view: [1, 0, 90, 11, 10, 30, 0, 0, 394]});
table.push({name: 'the sphere in cube from below', view: [2, 200, -90, 5, 10, 30, 0, 0, 394]});

// A broad sweep of eyes for every figure, in both projections.
function sweep(step) {
  const views = [];
  for (const p of presets)
    for (let azimuth = 0; azimuth < 360; azimuth += step)
      for (let elevation = -90; elevation <= 90; elevation += step)
        for (const scale of [0.4, 1, 2.5])
          views.push([p[0], azimuth, elevation, Math.max(1, Math.round(p[3] * scale)), p[4], p[5],
                      (azimuth / step) % 2, 0, 394]);
  return views;
}

module.exports = {table, sweep};
