// The page's number fields, each as the window's spin edit: reading parses the text without
// clamping (no integer reads as the minimum, a number past the integer range as the limit it
// passes); setting clamps; the buttons and arrow keys step by the increment and stop at the
// limits; a typed value beyond the range stays until the field is left, then it is clamped.
'use strict';

// Makes each element of class "field" one such field, under its name: its range is the one that
// rangeOf gives for the name, else its data's, and changed(field) runs on every change of its
// text.
function spinFields(rangeOf, changed) {
  const fields = {};
  for (const box of document.querySelectorAll('.field')) {
    const name = box.dataset.name;
    const range = rangeOf(name) || {min: Number(box.dataset.min), max: Number(box.dataset.max)};
    const id = `field-${name}`;
    box.innerHTML = `<label for="${id}">${box.dataset.label}</label>` +
      `<span class="spin"><button type="button" class="down" tabindex="-1" aria-label="${box.dataset.label} down">&minus;</button>` +
      `<input id="${id}" type="text" inputmode="numeric" autocomplete="off" spellcheck="false">` +
      `<button type="button" class="up" tabindex="-1" aria-label="${box.dataset.label} up">+</button></span>`;
    const input = box.querySelector('input');
    input.readOnly = box.hasAttribute('data-readonly');
    const field = {name, input, min: range.min, max: range.max, step: Number(box.dataset.step)};
    field.read = () => {
      const text = input.value.trim();
      if (!/^[+-]?\d+$/.test(text))
        return field.min;
      return Math.max(-2147483648, Math.min(2147483647, Number(text)));
    };
    field.write = value => {
      const text = String(Math.max(field.min, Math.min(field.max, value)));
      if (input.value !== text) {
        input.value = text;
        changed(field);
      }
    };
    field.stepBy = direction => field.write(field.read() + direction * field.step);
    box.querySelector('.up').addEventListener('click', () => field.stepBy(1));
    box.querySelector('.down').addEventListener('click', () => field.stepBy(-1));
    input.addEventListener('keydown', event => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        field.stepBy(event.key === 'ArrowUp' ? 1 : -1);
      }
    });
    input.addEventListener('beforeinput', event => {
      if (event.data && /[^0-9+\-]/.test(event.data))
        event.preventDefault();
    });
    input.addEventListener('input', () => changed(field));
    input.addEventListener('blur', () => field.write(field.read()));
    fields[name] = field;
  }
  return fields;
}
