# Sourced by the scripts: starts a private Xvfb for tests and stops it on exit.
# Tests always get their own screen, so Wine's windows and synthetic input never reach a
# desktop the developer is using. Xvfb picks the display number itself (-displayfd): two
# runs that start at the same moment can never be handed the same screen.
spanulo_start_xvfb() {
  local number_file display=""
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  SPANULO_XVFB_PID=$!
  # The number is written once the server takes connections.
  for _ in $(seq 100); do
    display=$(tr -d '\n' <"$number_file")
    [ -n "$display" ] && break
    kill -0 "$SPANULO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$display" ]; then
    kill "$SPANULO_XVFB_PID" 2>/dev/null || true
    echo "could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$display"
  trap 'kill "$SPANULO_XVFB_PID" 2>/dev/null || true' EXIT
}
