# Sourced by the scripts: starts a private Xvfb for tests and stops it on exit.
# Tests always get their own screen, so Wine's windows and synthetic input never reach a
# desktop the developer is using. Xvfb picks the display number itself (-displayfd): two
# runs that start at the same moment can never be handed the same screen. What it says goes
# to SPANULO_XVFB_LOG, by default a file of its own in the current directory (a CTest test's
# working directory), so that a screen that failed leaves word of why.
spanulo_start_xvfb() {
  local number_file display="" log
  log=${SPANULO_XVFB_LOG:-$(mktemp "$PWD/xvfb-XXXXXX.log")}
  number_file=$(mktemp)
  # Should the script be killed before its trap runs (a test's time limit), the server ends
  # with it. -noreset: by default the server resets as its last client leaves, and a client
  # that connects in that moment is turned away ("could not connect to display").
  setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$number_file" >"$log" 2>&1 &
  SPANULO_XVFB_PID=$!
  # The number is written once the server takes connections; a loaded machine is slow.
  for _ in $(seq 600); do
    display=$(tr -d '\n' <"$number_file")
    [ -n "$display" ] && break
    kill -0 "$SPANULO_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$display" ]; then
    kill "$SPANULO_XVFB_PID" 2>/dev/null || true
    echo "could not start Xvfb; it said:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$display"
  # The log stays where the run failed, and goes where it passed.
  SPANULO_XVFB_LOG_FILE=$log
  trap 'spanulo_stop_xvfb $?' EXIT
}

# The EXIT trap of spanulo_start_xvfb, given the script's exit status; scripts that set a
# trap of their own call it from theirs.
spanulo_stop_xvfb() {
  kill "$SPANULO_XVFB_PID" 2>/dev/null || true
  if [ "${1:-1}" -eq 0 ] && [ -z "${SPANULO_XVFB_LOG:-}" ]; then
    rm -f "$SPANULO_XVFB_LOG_FILE"
  elif [ -s "$SPANULO_XVFB_LOG_FILE" ]; then
    echo "Xvfb's output is in $SPANULO_XVFB_LOG_FILE" >&2
  fi
}

# Waits for the program's window, titled "Spanulo", and saves its picture to OUTPUT; fails
# unless the picture is the layout's 330 x 279 pixels (on bare Xvfb it is the client area).
# usage: spanulo_capture_window <name for messages> <output.png> <seconds to wait> <settle>
spanulo_capture_window() {
  local name=$1 output=$2 wait=$3 settle=$4 window size
  window=$(timeout "$wait" xdotool search --sync --onlyvisible --name '^Spanulo$' | head -n 1) || {
    echo "$name: the window never showed" >&2
    return 1
  }
  mkdir -p "$(dirname "$output")"
  sleep "$settle" # the first paint follows the mapping
  import -window "$window" "$output"
  size=$(identify -format '%wx%h' "$output")
  if [ "$size" != 330x279 ]; then
    echo "$name: the window is $size, not 330x279" >&2
    return 1
  fi
  echo "$name: $output ($size)"
}
