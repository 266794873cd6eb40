// The Viewing Pipeline beside the picture, as the desktop's window shows it: one segment of the
// picture followed through every stage of the pipeline, chosen by a click near its line or
// stepped to with ] and [, its table with each stage's units and formula, a segment of one's own,
// Copy Trace, the plane of the division at the stage shown; and the last redraw's numbers with a
// world point carried through them. The engine traces, words, numbers and draws every stage; the
// page lays them out.
'use strict';

// page: the picture's canvas, figureIndex() and figureName(), redraw() (which traces the segment
// chosen and writes the link), redrawObserver() and startObserver(), which has the observer start
// again where it sees the whole scene, and what the plane of the division draws with
// (divisionPlane). Returns what the page asks of the pipeline: the keys it takes on the picture,
// the words for the picture's text alternative, shown(), to run after each redraw, linkRead(),
// after the link was read, and redrawPlane(), once glyphs came.
function viewingPipeline(engine, page) {
  const byId = id => document.getElementById(id);
  const panel = byId('pipeline');
  const PickLimit = 4; // how near a click must come to a line, in the page's pixels
  const text = pointer => engine.UTF8ToString(pointer);
  const traceValue = which => engine._vexilo_trace_value(which);
  const writeText = (element, words) => {
    if (element.textContent !== words)
      element.textContent = words;
  };
  const show = (element, shown) => {
    if (element.hidden === shown)
      element.hidden = !shown;
  };
  const plane = divisionPlane(engine, page);
  const traced = () => traceValue(0) > 0 && traceValue(3) > 0;

  // A choice is drawn at once, and opens the pipeline, as the window opens when a segment is
  // chosen.
  function choose(segment) {
    engine._vexilo_choose_segment(segment);
    if (segment > 0)
      panel.open = true;
    page.redraw();
  }
  const step = direction => choose(engine._vexilo_stepped_segment(direction));
  const clear = () => choose(0);
  function stepStage(direction) {
    engine._vexilo_step_stage(direction);
    showTrace();
    page.redrawObserver();
  }

  // A click that turned nothing chooses the segment nearest to it, in the picture's pixels,
  // whose middles the engine counts from 0.
  const picture = page.picture;
  let pressed = null;
  picture.addEventListener('pointerdown', event => { pressed = {x: event.clientX, y: event.clientY}; });
  picture.addEventListener('click', event => {
    if (pressed === null || Math.hypot(event.clientX - pressed.x, event.clientY - pressed.y) > 2)
      return;
    const box = picture.getBoundingClientRect();
    const ratio = picture.width / picture.clientWidth;
    const x = (event.clientX - box.left - picture.clientLeft) * ratio - 0.5;
    const y = (event.clientY - box.top - picture.clientTop) * ratio - 0.5;
    const segment = engine._vexilo_pick_segment(x, y, PickLimit * ratio);
    if (segment !== 0)
      choose(segment);
  });

  byId('previous-segment').addEventListener('click', () => step(-1));
  byId('next-segment').addEventListener('click', () => step(1));
  byId('previous-stage').addEventListener('click', () => stepStage(-1));
  byId('next-stage').addEventListener('click', () => stepStage(1));
  byId('clear-segment').addEventListener('click', clear);
  panel.addEventListener('toggle', () => { if (panel.open) shown(); });

  // The engine's table: the outcome, then rows and notes, a line each, fields between tabs.
  function traceTable() {
    const table = {outcome: '', failure: '', rows: [], notes: []};
    for (const line of text(engine._vexilo_trace_table()).split('\n')) {
      const [kind, ...fields] = line.split('\t');
      if (kind === 'outcome')
        table.outcome = fields[0];
      else if (kind === 'failure')
        table.failure = fields[0];
      else if (kind === 'row')
        table.rows.push({stage: Number(fields[0]), step: fields[1], start: fields[2], end: fields[3]});
      else if (kind === 'note')
        table.notes.push({stage: Number(fields[0]), text: fields[2]});
    }
    return table;
  }

  // Each stage's rows, the current stage's marked in words as well as in colour, and under them
  // what the stage does and its formula. Rows are kept and only their changed words written, for
  // an animation traces the segment anew every frame.
  const body = byId('trace-rows');
  function showRows(table, stage) {
    const wanted = [];
    table.rows.forEach((row, k) => {
      wanted.push({cells: [(row.stage === stage ? '\u25b6 ' : '') + row.step, row.start, row.end],
                   current: row.stage === stage});
      const next = table.rows[k + 1];
      if (next === undefined || next.stage !== row.stage)
        for (const note of table.notes.filter(n => n.stage === row.stage))
          wanted.push({note: note.text, current: row.stage === stage});
    });
    while (body.rows.length > wanted.length)
      body.deleteRow(-1);
    wanted.forEach((want, k) => {
      let row = body.rows[k];
      const kind = want.note !== undefined ? 'note' : 'numbers';
      if (row === undefined || row.dataset.kind !== kind) {
        const made = document.createElement('tr');
        made.dataset.kind = kind;
        if (kind === 'note') {
          made.insertCell().colSpan = 3;
        } else {
          const step = document.createElement('th');
          step.scope = 'row';
          made.appendChild(step);
          made.insertCell().dataset.label = 'Start (A)';
          made.insertCell().dataset.label = 'End (B)';
        }
        if (row === undefined)
          body.appendChild(made);
        else
          body.replaceChild(made, row);
        row = made;
      }
      const className = (kind === 'note' ? 'note-row' : '') + (want.current ? ' current' : '');
      if (row.className !== className.trim())
        row.className = className.trim();
      const cells = want.note !== undefined ? [want.note] : want.cells;
      cells.forEach((words, c) => writeText(row.cells[c], words));
    });
  }

  // What the page says of the segment chosen, in the window's words.
  let said = '';
  function showTrace() {
    const segment = traceValue(0), stage = traceValue(1), count = traceValue(2);
    const stages = traceValue(3), drawn = traceValue(4) === 1;
    const table = segment > 0 ? traceTable() : null;
    const isTraced = traced();
    const figure = page.figureName();
    let heading;
    if (segment === 0)
      heading = 'Click near a line in the picture to follow it through the pipeline, or press ] or [ ' +
        'on the picture to step through all its segments in drawing order.';
    else if (table.failure !== '')
      heading = `Segment ${segment}: the redraw failed: ${table.failure}`;
    else if (!isTraced)
      heading = `Segment ${segment} is out of range: ${figure} has ${count} ${count === 1 ? 'segment' : 'segments'}.`;
    else
      heading = `Segment ${segment} of ${count}, ${figure}`;
    said = segment === 0 ? ''
      : isTraced ? ` Segment ${segment} of ${count} is ${drawn ? 'marked' : 'traced'}: ${table.outcome}.`
        : ` ${heading}`;
    byId('previous-stage').disabled = !isTraced || stage === 0;
    byId('next-stage').disabled = !isTraced || stage >= stages - 1;
    byId('clear-segment').disabled = segment === 0;
    byId('copy-trace').disabled = !isTraced;
    if (!panel.open)
      return;
    writeText(byId('trace-segment'), heading);
    show(byId('trace-table'), isTraced);
    show(byId('trace-outcome'), isTraced);
    plane.redraw(isTraced);
    if (!isTraced)
      return;
    showRows(table, stage);
    writeText(byId('trace-outcome'), `Outcome: ${table.outcome}. ` + (drawn
      ? `Pixels of the ${picture.width} \u00d7 ${picture.height} picture, rows counted down from the top.`
      : 'The picture has no line of it to mark.'));
  }

  // Copy Trace: the segment's table and notes in Markdown, for slides and notes.
  byId('copy-trace').addEventListener('click', () => {
    const copied = byId('copy-trace-said');
    copied.textContent = '';
    if (!navigator.clipboard) {
      copied.textContent = 'This browser copies only for a page served over https or from this machine.';
      return;
    }
    navigator.clipboard.writeText(text(engine._vexilo_trace_text(2))).then(
      () => { copied.textContent = 'The trace is copied as a Markdown table.'; },
      error => { copied.textContent = `The browser refused to copy the trace (${error.message}).`; });
  });

  // A segment of one's own between two points typed, read as the command line reads
  // --segment X0,Y0,Z0,X1,Y1,Z1; drawn after the figure, it is the redraw's last and is chosen.
  const ownFields = ['a-x', 'a-y', 'a-z', 'b-x', 'b-y', 'b-z'].map(id => byId(`own-${id}`));
  const ownFailure = byId('own-failure');
  function traceOwnSegment() {
    const numbers = ownFields.map(field => field.value).join(',');
    const bytes = new TextEncoder().encode(numbers);
    engine.HEAPU8.set(bytes, engine._vexilo_own_segment_room(bytes.length));
    const segment = engine._vexilo_set_own_segment(page.figureIndex());
    ownFailure.textContent = segment === 0
      ? `The segment is not six finite numbers X0,Y0,Z0,X1,Y1,Z1: "${numbers}"` : '';
    show(ownFailure, segment === 0);
    if (segment === 0)
      return;
    page.startObserver(); // the scene has grown by the segment
    showOwnSegment();
    choose(segment);
  }
  byId('trace-own').addEventListener('click', traceOwnSegment);
  for (const field of ownFields)
    field.addEventListener('keydown', event => {
      if (event.key === 'Enter') {
        event.preventDefault();
        traceOwnSegment();
      }
    });
  byId('remove-own').addEventListener('click', () => {
    engine._vexilo_remove_own_segment();
    show(ownFailure, false);
    showOwnSegment();
    page.startObserver();
    page.redraw();
  });
  function showOwnSegment() {
    const own = text(engine._vexilo_own_segment());
    byId('remove-own').disabled = own === '';
    if (own !== '')
      own.split(',').forEach((number, k) => { ownFields[k].value = number; });
  }

  // The last redraw's numbers, and the world point typed carried through them.
  const pointFields = ['x', 'y', 'z'].map(axis => byId(`point-${axis}`));
  const matrix = byId('readout-matrix');
  function showReadout() {
    const point = pointFields.map(field => Number(field.value));
    const lines = text(engine._vexilo_readout(...point.map(v => (Number.isFinite(v) ? v : 0)))).split('\n');
    const [scene, projection, question, eye, fieldOfView] = lines;
    writeText(byId('readout-scene'), scene);
    writeText(byId('readout-projection'), projection);
    writeText(byId('readout-question'), `${question}:`);
    writeText(byId('readout-eye'), eye || '\u2014');
    writeText(byId('readout-field-of-view'), fieldOfView || '\u2014');
    for (let k = 0; k < 16; ++k)
      writeText(matrix.rows[k >> 2].cells[k & 3], lines[5 + k] || '\u2014');
    writeText(byId('readout-eye-coordinates'), lines[21] || '\u2014');
    writeText(byId('readout-inside'), lines[22] || '\u2014');
    writeText(byId('readout-pixel'), lines[23] || '\u2014');
    const bad = pointFields.filter((field, k) => !Number.isFinite(point[k]));
    const failure = bad.length > 0
      ? `The world point's ${bad.map(f => f.dataset.axis).join(' and ')} is no number: 0 stands in.`
      : lines[24] !== '' ? `The redraw failed: ${lines[24]}` : '';
    writeText(byId('readout-failure'), failure);
    show(byId('readout-failure'), failure !== '');
  }
  for (const field of pointFields)
    field.addEventListener('input', showReadout);

  function shown() {
    showTrace();
    if (panel.open)
      showReadout();
  }
  function linkRead() {
    showOwnSegment();
    if (traceValue(0) > 0)
      panel.open = true;
  }
  showOwnSegment();

  return {
    keys: {']': () => step(1), '[': () => step(-1), Escape: clear},
    said: () => said,
    shown,
    linkRead,
    redrawPlane: () => {
      if (panel.open)
        plane.redraw(traced());
    },
  };
}
