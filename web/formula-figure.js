// The page's Figure from Formula: a surface z = f(x, y) made by the desktop's own parser and
// figure, listed and chosen as a model is, and carried by the link as the command line's
// --formula, --range and --grid.
'use strict';

// list(index, name) puts the figure that the engine made at index in the list; choose(index,
// name) lists it and shows it at its presets.
function formulaFigures(engine, list, choose) {
  const byId = id => document.getElementById(id);
  const expression = byId('formula'), range = byId('formula-range'), grid = byId('formula-grid');
  const failure = byId('formula-failure'), caret = byId('formula-caret'), draw = byId('formula-draw');
  const presetRange = String(engine._vexilo_formula_range());
  const presetGrid = engine._vexilo_formula_grid(0);
  range.value = presetRange;
  grid.value = String(presetGrid);
  grid.min = String(engine._vexilo_formula_grid(1));
  grid.max = String(engine._vexilo_formula_grid(2));
  // What each figure of a formula was made from, by its index: what the link then says.
  const made = new Map();

  // A grid that is no integer has no size a grid may have.
  const gridSize = text => (/^[+-]?\d+$/.test(text.trim()) && Math.abs(Number(text)) <= 2147483647
    ? Number(text) : 0);
  const call = (name, formula, rangeText, size) =>
    engine.ccall(name, 'number', ['string', 'string', 'number'], [formula, rangeText, size]);

  // The parser's word on the formula as it is typed, as the window's dialog gives it: the
  // message, the formula over a caret at the place it names, and Draw only for one that draws.
  function check() {
    const fine = call('vexilo_formula_check', expression.value, range.value, gridSize(grid.value)) === 1;
    const text = fine ? '' : engine.UTF8ToString(engine._vexilo_formula_failure());
    const shown = fine ? '' : engine.UTF8ToString(engine._vexilo_formula_caret()).replace(/\n$/, '');
    failure.textContent = text;
    failure.hidden = fine || expression.value === '';
    caret.textContent = shown;
    caret.hidden = shown === '' || expression.value === '';
    draw.disabled = !fine;
  }
  for (const input of [expression, range, grid])
    input.addEventListener('input', check);
  check();

  // The surface as a figure of the list; -1 and the engine's reason where it cannot be made.
  function make(formula, rangeText, size, show) {
    const index = call('vexilo_formula_figure', formula, rangeText, size);
    if (index < 0)
      return {index, failure: engine.UTF8ToString(engine._vexilo_formula_failure())};
    made.set(index, {formula, range: rangeText, grid: size});
    show(index, engine.UTF8ToString(engine._vexilo_figure_name(index)));
    return {index, failure: ''};
  }

  byId('formula-form').addEventListener('submit', event => {
    event.preventDefault();
    if (make(expression.value, range.value, gridSize(grid.value), choose).index < 0)
      check();
  });

  return {
    // The link's formula=, range= and grid=, read as the command line reads them: the figure
    // made and listed, or -1 and the reason it cannot be. size is the link's integer, or
    // undefined for the preset.
    fromLink(formula, rangeText, size) {
      expression.value = formula;
      range.value = rangeText !== undefined ? rangeText : presetRange;
      grid.value = String(size !== undefined ? size : presetGrid);
      const result = make(expression.value, range.value, gridSize(grid.value), list);
      check();
      return result;
    },
    // The link's pairs for the figure at index where a formula made it, else none; the range
    // and the grid where they are not the presets, as the figure's name says them.
    linkPairs(index) {
      const from = made.get(index);
      if (from === undefined)
        return [];
      return [['formula', from.formula],
              ...(Number(from.range) !== Number(presetRange) ? [['range', from.range]] : []),
              ...(from.grid !== presetGrid ? [['grid', from.grid]] : [])];
    },
    keys: ['formula', 'range', 'grid'],
  };
}
