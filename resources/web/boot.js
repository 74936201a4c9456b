// The page before its program has taken over the form that the build drew into it: what the
// visitor types or chooses is kept, each press is noted and carried out once the program is
// ready, and a program that cannot load or start is told in words where the buttons stand.
(function () {
  var root = document.getElementById("spanulo");
  var start = (window.SpanuloStart = { state: "loading", edited: [], presses: [] });

  function noteInput(event) {
    if (start.edited.indexOf(event.target) < 0) start.edited.push(event.target);
  }
  function notePress(event) {
    var button = event.target.closest && event.target.closest("button");
    if (button && button.id) start.presses.push(button.id);
  }
  root.addEventListener("input", noteInput, true);
  root.addEventListener("click", notePress, true);

  start.ready = function () {
    root.removeEventListener("input", noteInput, true);
    root.removeEventListener("click", notePress, true);
    start.state = "ready";
  };

  // What failed, in the visitor's words, from what the browser or the loader said.
  function cause(what) {
    var text = String((what && what.message) || what || "");
    if (/CompileError|LinkError|refused to compile/i.test(text))
      return "The browser could not run its program (Spanulo.wasm).";
    if (/wasm|fetch/i.test(text)) return "Its program (Spanulo.wasm) could not be loaded.";
    return "Its program stopped: " + text;
  }

  function fail(reason, detail) {
    if (start.state === "failed") return;
    var started = start.state === "ready";
    start.state = "failed";
    start.presses = [];
    var form = root.querySelector(".spanulo-form");
    if (!form) return; // the program's own report stands there already
    var message = document.createElement("div");
    message.className = "spanulo-failed";
    message.setAttribute("role", "alert");
    var title = document.createElement("strong");
    title.textContent = started ? "Spanulo has stopped." : "Spanulo could not start.";
    var text = document.createElement("p");
    text.textContent = reason + " Reloading the page may help.";
    message.append(title, text);
    if (detail) {
      var more = document.createElement("p");
      more.className = "spanulo-detail";
      more.textContent = detail;
      message.append(more);
    }
    form.querySelectorAll("button").forEach(function (button) { button.remove(); });
    form.append(message);
  }

  // A script that did not load (not found, refused, the network gone) says so only here.
  window.addEventListener("error", function (event) {
    var script = event.target;
    if (script && script.localName === "script" && script.src)
      fail("Its program (" + script.src.replace(/.*\//, "") + ") could not be loaded.",
           "The browser could not load " + script.src + ".");
  }, true);

  window.Module = {
    // Once the program has shown its form, the files are kept for the next visit, with or
    // without a network; not before, so that keeping them takes nothing from the start.
    postRun: [function () {
      if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js");
    }],
    onAbort: function (what) { fail(cause(what), "The loader said: " + what); },
  };

  // The program starts once the form as drawn is on the screen: its loader, fetched from the
  // start, runs after the first frame, so that nothing it does delays the first paint.
  function load() {
    var script = document.createElement("script");
    script.src = document.querySelector('link[rel="preload"][as="script"]').href;
    document.body.appendChild(script);
  }
  if (document.hidden) load(); // no frame is drawn for a page out of sight
  else requestAnimationFrame(function () { setTimeout(load); });
})();
