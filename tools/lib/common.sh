# Shared by the scripts in tools/: package installation and a private display.

# libclang-rt-dev brings the sanitizers' and libFuzzer's runtime of the
# release's clang, whichever version that is.
packages=(
    cmake ninja-build g++ clang lld llvm clang-tidy libclang-rt-dev googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-x86-64 wine wine64 xvfb xauth x11-utils xdotool imagemagick fonts-wine
    locales util-linux strace zip unzip python3 libstb-dev libutfcpp-dev
)

# Installs what is missing of the list above and of the packages named.
install_missing_packages() {
    local missing=()
    for package in "${packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

# Commands run when the script exits, in the order they were added; a script
# adds its own with on_exit rather than setting the EXIT trap itself.
exit_commands=()
run_exit_commands() {
    local command
    for command in "${exit_commands[@]}"; do
        eval "$command"
    done
}
on_exit() {
    exit_commands+=("$1")
    trap run_exit_commands EXIT
}

# Starts Xvfb on a display it picks itself (another run may start one at the
# same moment) and stops it when the script exits. A busy machine may take
# a while: the display gets the minute that windows get.
start_xvfb() {
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    on_exit "kill $xvfb_pid 2>/dev/null || true"
    for _ in $(seq 600); do
        if [ -s "$number_file" ]; then
            export DISPLAY=":$(head -n 1 "$number_file")"
            rm -f "$number_file"
            return 0
        fi
        sleep 0.1
    done
    rm -f "$number_file"
    echo "Xvfb did not start" >&2
    return 1
}

# Lays out a game folder for the demo and the screenshot: Launcher.exe and a
# typical launcher.cfg.
lay_out_game_folder() {
    mkdir -p "$1"
    cp build/clang/program/Launcher.exe "$1/"
    printf '/W1024 /H768 /REFRESH:75 //nosound /HOST /NAME:Gizmo\r\n' >"$1/launcher.cfg"
}

# Prints the X id of the first window with this exact title, waiting up to a
# minute: Wine starts slowly on a busy machine.
wait_for_window() {
    local id=""
    for _ in $(seq 600); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window called '$1' appeared" >&2
    return 1
}

# Saves a PNG of one window once it has painted: when two captures in a row
# are the same and show more than the few colours of a bare frame (the
# banner brings many). Gives up after a minute.
capture_window() {
    local previous="" current
    mkdir -p "$(dirname "$2")"
    for _ in $(seq 600); do
        # A window that is not yet mapped cannot be captured: that is a
        # capture to take again, not a failure.
        /usr/bin/import -window "$1" -strip "png:$2.part" 2>/dev/null || rm -f "$2.part"
        current=$(sha256sum "$2.part" 2>/dev/null || true)
        if [ -n "$current" ] && [ "${current%% *}" = "${previous%% *}" ] &&
            [ "$(/usr/bin/identify -format %k "$2.part" 2>/dev/null || echo 0)" -gt 16 ]; then
            mv "$2.part" "$2"
            return 0
        fi
        previous=$current
        sleep 0.1
    done
    rm -f "$2.part"
    echo "window $1 did not finish painting" >&2
    return 1
}
