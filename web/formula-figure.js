// The page's Figure from Formula: a surface z = f(x, y) made by the desktop's own parser and
// figure, listed and chosen as a model is, and carried by the link as the command line's
// --formula, --range and --grid.
'use strict';

// choose(index) lists the figure that the engine made at index and shows it at its presets.
function formulaFigures(engine, choose) {
  const byId = id => document.getElementById(id);
  const expression = byId('formula'), range = byId('formula-range'), grid = byId('formula-grid');
  const failure = byId('formula-failure'), caret = byId('formula-caret'), draw = byId('formula-draw');
  const presetRange = String(engine._vexilo_formula_range());
  const presetGrid = engine._vexilo_formula_grid(0);
  range.value = presetRange;
  grid.value = String(presetGrid);
  grid.min = String(engine._vexilo_formula_grid(1));
  grid.max = String(engine._vexilo_formula_grid(2));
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

  byId('formula-form').addEventListener('submit', event => {
    event.preventDefault();
    const index = call('vexilo_formula_figure', expression.value, range.value, gridSize(grid.value));
    if (index < 0)
      check();
    else
      choose(index);
  });

  return {
    // The formula that a link drew, in the fields; none leaves them as they are.
    show(formula, rangeText, size) {
      if (formula === '')
        return;
      expression.value = formula;
      range.value = rangeText;
      grid.value = size;
      check();
    },
  };
}
