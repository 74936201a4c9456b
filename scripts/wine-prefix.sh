# Sourced by the scripts: one fresh Wine prefix for the whole run, created once.
# usage: spanulo_prepare_wine <prefix folder> [<name of the script, for its messages>]
spanulo_prepare_wine() {
  export WINEDEBUG=-all
  export WINEPREFIX="${1:?prefix folder}"
  export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer dialogs
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "${2:-test}: preparing a Wine prefix in $WINEPREFIX; this happens once and takes" \
      "about half a minute" >&2
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # Wine's own fonts (fonts-wine), among them "MS Sans Serif", which the form is laid out
  # in; this Wine looks for them only in the prefix's Fonts folder.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ ! -f "$fonts/sserife.fon" ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/* "$fonts/"
  fi
}
