# Sourced by the scripts: starts a private Xvfb for tests and stops it on exit.
# Tests always get their own screen, so Wine's windows and synthetic input never reach a
# desktop the developer is using.
spanulo_start_xvfb() {
  local display
  for display in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    SPANULO_XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      sleep 0.1
    done
    if kill -0 "$SPANULO_XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$display"
      trap 'kill "$SPANULO_XVFB_PID" 2>/dev/null || true' EXIT
      return 0
    fi
  done
  echo "could not start Xvfb on any display from :90 to :140" >&2
  return 1
}
