// The browser build's pictures against the desktop's export, in node: the wasm module alone.
//   node --no-experimental-fetch wasm_pixels_test.js SITE_DIR NATIVE_PICTURES VEXILO
'use strict';

const {VexiloModule, check, differingPixels, native, siteDir, failures, pending} =
  require('./wasm_checks/fixture.js');
const {checkAnimations} = require('./wasm_checks/animations.js');
const {checkDividedView, dividedExport, decodedPngs} = require('./wasm_checks/divided.js');
const {checkDivisionWords} = require('./division_words_test.js');
const {checkFormulas} = require('./wasm_checks/formulas.js');
const {checkModels} = require('./wasm_checks/models.js');
const {checkPictures} = require('./wasm_checks/pictures.js');
const {checkTraces} = require('./wasm_checks/traces.js');
const {checkWords, checkGlyphBytes} = require('./wasm_checks/words.js');

VexiloModule().then(async m => {
  checkPictures(m);
  checkDividedView(m);
  await checkDivisionWords({VexiloModule, check, differingPixels, dividedExport, decodedPngs, native, siteDir});
  checkWords();
  checkTraces(m);
  checkModels(m);
  await checkFormulas(m);
  await Promise.all(pending);
  checkAnimations(m);
  checkGlyphBytes(m);

  process.exitCode = failures() === 0 ? 0 : 1;
});
