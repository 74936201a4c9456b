// The test build takes the faults to switch on from its page's address, as the other
// backends' test builds take them from the environment: ?faults=label-text,auto-dismiss.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  var faults = new URLSearchParams(location.search).get("faults");
  if (faults) ENV["SPANULO_TEST_FAULTS"] = faults;
});
