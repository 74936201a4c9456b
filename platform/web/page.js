// The page's side of the class library: the elements the program's peers own, by handle.
// The program's code never holds a DOM object itself, only the number that stands for one
// here; a handle is freed when its owner in the program is destroyed.
var SpanuloPage = {
  elements: [null], // handle 0 is no element
  freeHandles: [],

  add: function (element) {
    var handle = SpanuloPage.freeHandles.length ? SpanuloPage.freeHandles.pop()
                                                : SpanuloPage.elements.length;
    SpanuloPage.elements[handle] = element;
    return handle;
  },

  get: function (handle) {
    var element = SpanuloPage.elements[handle];
    if (!element) throw new Error('no element has the handle ' + handle);
    return element;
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
