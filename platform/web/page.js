// The page's side of the class library: the elements the program's peers own, by handle.
// The program's code never holds a DOM object itself, only the number that stands for one
// here; a handle is freed when its owner in the program is destroyed.
var SpanuloPage = {
  elements: [null], // handle 0 is no element
  freeHandles: [],
  made: 0, // elements the program has asked for so far

  add: function (element) {
    var handle = SpanuloPage.freeHandles.length ? SpanuloPage.freeHandles.pop()
                                                : SpanuloPage.elements.length;
    SpanuloPage.elements[handle] = element;
    return handle;
  },

  // The page comes with the form already drawn, by this same program at build time: each
  // element it made then carries the number of its making (data-n). The program makes the
  // same elements in the same order now and takes over each one that is there, with
  // whatever the visitor has done to it meanwhile. Should the two ever differ, what the
  // build drew goes, and the program draws the rest itself.
  create: function (tag) {
    var number = ++SpanuloPage.made;
    var drawn = document.querySelector('[data-n="' + number + '"]');
    if (drawn && drawn.localName === tag) {
      drawn.removeAttribute("data-n");
      return SpanuloPage.add(drawn);
    }
    SpanuloPage.discardDrawn();
    return SpanuloPage.add(document.createElement(tag));
  },

  discardDrawn: function () {
    document.querySelectorAll("[data-n]").forEach(function (element) { element.remove(); });
  },

  get: function (handle) {
    var element = SpanuloPage.elements[handle];
    if (!element) throw new Error('no element has the handle ' + handle);
    return element;
  },

  // An element taken over stays where it stands: moving it would take the focus, and any
  // half-typed field, from under the visitor's fingers.
  append: function (parent, child) {
    if (child.parentNode !== parent) parent.appendChild(child);
  },

  // Until the program has taken the form over, an input the visitor has changed keeps what
  // it shows; the program hears of it as of any change once it has.
  setValue: function (element, value) {
    var start = window.SpanuloStart;
    if (start && start.state === "loading" && start.edited.indexOf(element) >= 0) return;
    element.value = value;
  },

  // The form stands as the program made it: the page's own listeners step back, and what
  // the visitor did before now reaches the program, in order: the changed inputs first,
  // then every press, each once.
  takenOver: function () {
    var start = window.SpanuloStart;
    SpanuloPage.discardDrawn();
    var drawnStyles = document.getElementById("spanulo-drawn");
    if (drawnStyles) drawnStyles.remove();
    if (!start || start.state !== "loading") return;
    start.ready();
    setTimeout(function () {
      start.edited.forEach(function (input) { input.dispatchEvent(new Event("input")); });
      start.presses.forEach(function (id) {
        var button = document.getElementById(id);
        if (button) button.click();
      });
    });
  },

  // Frees the handle; an owned element leaves the page with it.
  remove: function (handle, owned) {
    var element = SpanuloPage.elements[handle];
    if (!element) return;
    if (owned) element.remove();
    SpanuloPage.elements[handle] = null;
    SpanuloPage.freeHandles.push(handle);
  },

  // Where the program stands in the page: the element the page names, or else the body.
  root: function () {
    return document.getElementById('spanulo') || document.body;
  },

  // How much larger the browser draws the form's text than the form asks: a minimum font
  // size, or the larger text of a narrow screen. The form's two reference lines hold the
  // same text, the first as drawn, the second at ten times the size asked for, which no
  // minimum reaches. Within rounding, the text is as asked.
  textScale: function (form) {
    var drawn = form.querySelector('.spanulo-drawn').getBoundingClientRect().width;
    var asked = form.querySelector('.spanulo-asked').getBoundingClientRect().width / 10;
    var scale = drawn / asked;
    return scale > 1.03 ? scale : 1;
  },

  // The form's places and sizes are the description's pixels (its layout units), each
  // drawn as many CSS pixels as the text scale says, so that the form grows with its text.
  // On a screen narrower than that, the form's empty margins go first and then its columns
  // draw closer, so that the page does not scroll sideways.
  layOut: function (form) {
    var scale = SpanuloPage.textScale(form);
    var style = form.style, room = document.documentElement.clientWidth;
    var across = scale, shift = 0, width = style.getPropertyValue('--spanulo-w') * scale;
    if (width > room) {
      var left = Infinity, right = -Infinity;
      for (var i = 0; i < form.children.length; ++i) {
        var child = form.children[i].style, at = child.getPropertyValue('--l');
        if (!at) continue;
        left = Math.min(left, +at);
        right = Math.max(right, +at + +child.getPropertyValue('--w'));
      }
      if (right > left) {
        across = Math.max(0.5, Math.min(scale, (room - 16) / (right - left)));
        shift = (room - (right - left) * across) / 2 - left * across;
        width = room;
      }
    }
    style.setProperty('--spanulo-ux', across + 'px');
    style.setProperty('--spanulo-uy', scale + 'px');
    style.setProperty('--spanulo-ox', shift + 'px');
    style.setProperty('--spanulo-fw', width + 'px');
  },

  // Laid out again whenever the text changes size (the user's minimum font size, a screen
  // that turns narrow) or the page's width changes.
  watchLayout: function (form) {
    if (typeof ResizeObserver != 'function') return;
    var observer = new ResizeObserver(function () { SpanuloPage.layOut(form); });
    observer.observe(form.querySelector('.spanulo-drawn'));
    observer.observe(document.documentElement);
  },

  // The contrast of a system colour pair, as WCAG counts it (1 to 21).
  contrast: function (background, text) {
    var probe = document.createElement('span');
    probe.style.cssText = 'background:' + background + ';color:' + text;
    document.body.appendChild(probe);
    var style = getComputedStyle(probe);
    var back = style.backgroundColor.match(/[\d.]+/g).map(Number);
    var fore = style.color.match(/[\d.]+/g).map(Number);
    probe.remove();
    var alpha = fore.length > 3 ? fore[3] : 1;
    var luminance = function (rgb) {
      var linear = rgb.slice(0, 3).map(function (c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
      });
      return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    };
    var seen = fore.slice(0, 3).map(function (c, i) { return c * alpha + back[i] * (1 - alpha); });
    var lighter = Math.max(luminance(back), luminance(seen));
    var darker = Math.min(luminance(back), luminance(seen));
    return (lighter + 0.05) / (darker + 0.05);
  },

  // A dialog's face is ButtonFace with ButtonText on it. Where a browser's pair is not
  // legible (WebKitGTK keeps its ButtonFace light in a dark theme and turns ButtonText
  // white), the page's own pair, Canvas with CanvasText, stands in; checked again when
  // the user's scheme changes.
  pairColours: function () {
    var root = document.documentElement;
    var check = function () {
      root.classList.toggle('spanulo-canvas', SpanuloPage.contrast('ButtonFace', 'ButtonText') < 4.5);
    };
    check();
    ['(prefers-color-scheme: dark)', '(forced-colors: active)'].forEach(function (query) {
      var media = matchMedia(query);
      if (media.addEventListener) media.addEventListener('change', check);
    });
  },

  // A listener that hands the event to the program. The program catches everything it
  // raises itself; what is left (the module aborted) is reported, never thrown at the page.
  listen: function (handle, type, target, report) {
    SpanuloPage.get(handle).addEventListener(type, function () {
      try {
        report(target);
      } catch (error) {
        console.error('Spanulo: the ' + type + ' event was not handled: ' + error);
      }
    });
  },
};
