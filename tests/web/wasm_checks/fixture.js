// What the checks of the page's engine share: the run's arguments, the engine's module, the
// desktop's pictures, the engine's own, and the report of each check.
'use strict';

const assert = require('assert');
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [siteDir, nativePictures, vexiloArg] = process.argv.slice(2);
const vexilo = path.resolve(vexiloArg);
const VexiloModule = require(path.resolve(siteDir, 'vexilo.js'));
const {loadGlyphSize} = require('../division_words_test.js');
// Each module of the engine listens for the process's uncaught errors; the tests make a dozen.
process.setMaxListeners(20);

function fnv1a(bytes) {
  let hash = 2166136261;
  for (let i = 0; i < bytes.length; ++i)
    hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// The views' pictures as the desktop draws them; figure 5 is the model of modelFile, or the
// surface of formula = [expression, range, grid].
function native(views, hashes, modelFile, formula) {
  const input = views.map(v => v.join(' ')).join('\n') + '\n';
  const args = [...(hashes ? ['--hash'] : []), ...(modelFile ? ['--figure-file', modelFile] : []),
                ...(formula ? ['--formula', formula[0], formula[1], String(formula[2])] : [])];
  return execFileSync(nativePictures, args,
                      {input, maxBuffer: 1 << 30, stdio: ['pipe', 'pipe', 'ignore']});
}

// Hands a model file's name and bytes to the page's engine and opens it: the figure's index, or
// -1 and the reader's message.
function openModel(m, name, text) {
  const nameBytes = new TextEncoder().encode(name);
  const bytes = Buffer.from(text, 'latin1');
  m.HEAPU8.set(nameBytes, m._vexilo_model_name(nameBytes.length));
  const place = m._vexilo_model_text(bytes.length);
  assert.notStrictEqual(place, 0, 'no room for the model');
  m.HEAPU8.set(bytes, place);
  const index = m._vexilo_open_wire_frame();
  return {index, failure: m.UTF8ToString(m._vexilo_model_failure())};
}

function figureNames(m) {
  const names = [];
  for (let i = 0; i < m._vexilo_figure_count(); ++i)
    names.push(m.UTF8ToString(m._vexilo_figure_name(i)));
  return names;
}

function differingPixels(got, want) {
  let differing = 0;
  for (let i = 0; i < want.length; i += 4)
    if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
        got[i + 3] !== want[i + 3])
      ++differing;
  return differing;
}

// Hands the engine the glyphs of the words of an Observer View or After the Division of width x
// height pixels, as the page fetches them.
function loadGlyphs(m, width, height) {
  return loadGlyphSize(m, siteDir, m._vexilo_label_size(width, height));
}

function drawn(m, view) {
  const [figure, az, el, dist, screen, toCamera, parallel, observer, size] = view;
  let pointer;
  if (observer) {
    loadGlyphs(m, size, size);
    m._vexilo_observer_start(figure, az, el, dist, screen, toCamera, parallel);
    pointer = m._vexilo_render_observer(figure, az, el, dist, screen, toCamera, parallel, size,
                                        size, 1);
  } else {
    pointer = m._vexilo_render(figure, az, el, dist, screen, toCamera, parallel, size);
  }
  return m.HEAPU8.subarray(pointer, pointer + size * size * 4);
}

let failures = 0;
// A test that returns a promise is told once it settles; the run waits for all of them.
const pending = [];
function check(name, test) {
  const pass = () => console.log(`ok   ${name}`);
  const fail = error => {
    ++failures;
    console.log(`FAIL ${name}: ${error.message}`);
  };
  try {
    const result = test();
    if (result instanceof Promise)
      pending.push(result.then(pass, fail));
    else
      pass();
  } catch (error) {
    fail(error);
  }
}

const FigureNames = ['Cube', 'Sphere', 'Sphere In Cube', 'Surface', 'Football Field'];

module.exports = {siteDir, nativePictures, vexilo, VexiloModule, fnv1a, native, openModel, figureNames,
                  differingPixels, loadGlyphs, drawn, check, failures: () => failures, pending,
                  FigureNames};
