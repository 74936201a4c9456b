// The error boxes. An error while an event was handled: a modal <dialog> over the page with
// the title, the stop icon, the text as it stands and one OK button; the page carries on
// once it is dismissed. A failed start-up: the report stands in the page in place of the
// form, and nothing else runs.
#include "Backend.h"
#include "SysUtils.h"
#include "TestHooks.h"

#include <emscripten/emscripten.h>

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(int, spanulo_show_error_dialog, (const char* caption, const char* text, int dismiss), {
  if (typeof document != "object") return 0;
  var dialog = document.createElement("dialog");
  dialog.className = "spanulo-error";
  dialog.setAttribute("role", "alertdialog");
  dialog.setAttribute("aria-labelledby", "spanulo-error-title");
  dialog.setAttribute("aria-describedby", "spanulo-error-text");
  var title = document.createElement("h1");
  title.id = "spanulo-error-title";
  title.textContent = UTF8ToString(caption);
  var message = document.createElement("p");
  message.innerHTML = '<svg width="32" height="32" viewBox="0 0 32 32" role="img" ' +
                      'aria-label="Error"><circle cx="16" cy="16" r="15" fill="#d32f2f"/>' +
                      '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3.5" ' +
                      'stroke-linecap="round"/></svg><span id="spanulo-error-text"></span>';
  message.lastChild.textContent = UTF8ToString(text);
  var buttons = document.createElement("div");
  var ok = document.createElement("button");
  ok.type = "button";
  ok.textContent = "OK";
  buttons.appendChild(ok);
  dialog.append(title, message, buttons);
  // The focus goes back where it was, as it does when a message box closes.
  var focused = document.activeElement;
  ok.addEventListener(
      "click", function() { dialog.close(); });
  dialog.addEventListener(
      "close", function() {
        dialog.remove();
        if (focused && focused.focus) focused.focus();
      });
  document.body.appendChild(dialog);
  dialog.showModal();
  ok.focus();
  if (dismiss) {
    console.error('error box "' + title.textContent + '": ' + message.lastChild.textContent);
    ok.click();
  }
  return 1;
});
EM_JS(int, spanulo_show_report, (const char* caption, const char* text), {
  if (typeof document != "object") return 0;
  var root = SpanuloPage.root();
  root.replaceChildren();
  var report = document.createElement("div");
  report.className = "spanulo-report";
  // Its own style: the toolkit's rules leave the page with the toolkit, right after.
  report.style.cssText = "font: 13px sans-serif; white-space: pre-wrap; margin: 1em";
  report.setAttribute("role", "alert");
  var title = document.createElement("h1");
  title.textContent = UTF8ToString(caption);
  var message = document.createElement("p");
  message.textContent = UTF8ToString(text);
  report.append(title, message);
  root.appendChild(report);
  document.title = title.textContent;
  return 1;
});
// NOLINTEND

void Backend::ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text) {
  const bool shown =
      Kind == TErrorBox::Application
          ? spanulo_show_error_dialog(Caption.c_str(), Text.c_str(),
                                      TestHooks::Active(TestHooks::TSwitch::AutoDismiss) ? 1 : 0)
          : spanulo_show_report(Caption.c_str(), Text.c_str());
  if (!shown) throw EOSError("<dialog>: there is no page to show the error in");
}
