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
