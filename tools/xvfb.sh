# Sourced: makes sure a display exists and exports DISPLAY: the user's, else an Xvfb that is
# already running (so repeated runs do not pile up servers), else an Xvfb of our own
# (WENDRICK_XVFB_PID is then set so the caller can stop it).
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  unset DISPLAY
  for n in $(seq 91 160); do
    if [ -e /tmp/.X$n-lock ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      break
    fi
  done
fi
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 91 160); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      WENDRICK_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      # A compositor, so the frames' translucent shadows blend instead of showing black.
      if command -v xcompmgr >/dev/null 2>&1; then
        xcompmgr -n >/dev/null 2>&1 &
        WENDRICK_XCOMPMGR_PID=$!
      fi
      break
    fi
  done
fi
