#!/usr/bin/env bash
# x264 settings for the album files, side by side: the album's own composed frames are encoded once per
# candidate, and each file's SSIM against those frames is set beside the encoder's CPU time and the size.
# The reference is medium crf 23 with its full look-ahead: no candidate may code worse than it.
# Usage: bash bench/encoder_settings.sh ALBUM.lumiset|FRAMES.yuv WxH [FRAMES] [BUILD_DIR]
#   ALBUM.lumiset: its composed frames; FRAMES.yuv: ready raw yuv420p frames of that size (other
#   content, such as the peers' harness's slide show, to see that a choice holds beyond our albums);
#   FRAMES: how many of the first frames to code (default 1500, a minute);
#   CANDIDATES: space-separated "preset:crf[:extra x264 options]" to override the list below.
# The frames are kept in /dev/shm while it runs (1.4 MB each at 1280 × 720, 3.1 MB at 1920 × 1080).
# Run by hand on a quiet machine; it prints one line per candidate.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
album="$1"
size="$2"
count="${3:-1500}"
build="$(cd "${4:-$here/build}" && pwd)"
export LUMISET_PROGRAM_DIR="$build/bin"
work="$(mktemp -d /dev/shm/encoder-settings.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Converted once, in BT.709 and limited range as production converts HD frames, so every candidate codes
# the same pictures and SSIM is measured without a colour conversion in between.
if [[ "$album" == *.yuv ]]; then
  ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s "$size" -r 25 -i "$album" -frames:v "$count" \
    -f yuv4mpegpipe "$work/frames.y4m"
else
  "$build/bench/bench_production" frames "$album" "$size" "$count" |
    ffmpeg -v error -f rawvideo -pix_fmt bgra -s "$size" -r 25 -i - \
      -vf scale=out_color_matrix=bt709:out_range=tv,format=yuv420p -f yuv4mpegpipe -strict -1 "$work/frames.y4m"
fi

candidates=${CANDIDATES:-"medium:23 medium:21:rc-lookahead=6 fast:23 fast:22 fast:21 faster:22 faster:21 \
  faster:20 veryfast:21 veryfast:20 veryfast:19"}
threads="$(nproc)"
threads=$((threads > 4 ? 4 : threads)) # as production gives x264 up to four threads
printf '%-32s %8s %8s %10s %8s %7s\n' candidate cpu_s wall_s bytes ssim peak_mb
for candidate in $candidates; do
  IFS=: read -r preset crf extra <<<"$candidate"
  params="crf=$crf${extra:+:$extra}"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" ffmpeg -v error -y -i "$work/frames.y4m" -an -c:v libx264 \
    -preset "$preset" -x264-params "$params" -threads "$threads" -colorspace bt709 -color_primaries bt709 \
    -color_trc bt709 "$work/out.mp4"
  read -r wall user sys peak <"$work/time"
  ssim=$(ffmpeg -v info -i "$work/out.mp4" -i "$work/frames.y4m" -lavfi "[0:v][1:v]ssim" -f null - 2>&1 |
    sed -n 's/.*All:\([0-9.]*\).*/\1/p')
  printf '%-32s %8.1f %8.1f %10d %8s %7d\n' "$candidate" "$(echo "$user + $sys" | bc)" "$wall" \
    "$(stat -c %s "$work/out.mp4")" "$ssim" $((peak / 1024))
done
