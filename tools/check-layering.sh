#!/usr/bin/env bash
# The programs reach the machine only through platform/platform.h and
# platform/bgi.h (with the bitmap of its images, platform/bitmap.h). A program file (paint/, tunedit/, tuneplay/, melody/,
# convert/) may include those, the C++ standard library and its own folder's
# headers (tunedit/, tuneplay/ and convert/ also melody/), and may not open files, print to
# the standard streams, read the environment or end the process itself. The
# platform's own headers lie in its rooms (platform/seam/, platform/sound/, ...)
# on the same include path as the two: this scan is what keeps them the
# platform's.
# Outside the platform nothing includes SDL.
# Usage: check-layering.sh [source root]; exits 1 with the offending lines.
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}

std_headers='algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version'

# What each program folder may include besides the platform and the standard library.
declare -A own=([paint]='paint' [tunedit]='tunedit|melody' [tuneplay]='tuneplay|melody' [melody]='melody' [convert]='convert|melody')

# Calls a program leaves to the platform: files, standard streams, environment, exit.
forbidden='\b(fopen|freopen|tmpfile|popen|getenv|secure_getenv|setenv|putenv|exit|_exit|_Exit|quick_exit|abort|printf|vprintf|puts|putchar|perror)[[:space:]]*\(|\b(stdout|stderr|stdin|cout|cerr|clog|cin)\b'

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'

failures=0
complain() {
  echo "$1"
  failures=$((failures + 1))
}

for dir in paint tunedit tuneplay melody convert; do
  [ -d "$top/$dir" ] || continue
  while IFS= read -r -d '' file; do
    rel=${file#"$top"/}
    n=0
    while IFS= read -r line; do
      n=$((n + 1))
      code=${line%%//*}  # comments may name anything
      if [[ $code =~ $include_line ]]; then
        kind=${BASH_REMATCH[1]}
        name=${BASH_REMATCH[2]}
        if [ "$kind" = "<" ]; then
          [[ " $std_headers " == *" $name "* ]] || complain "$rel:$n: includes <$name>, not a C++ standard header"
        elif [[ $name != platform/platform.h && $name != platform/bgi.h && $name != platform/bitmap.h && ! $name =~ ^(${own[$dir]})/[^/]+\.h$ ]]; then
          complain "$rel:$n: includes \"$name\", which a program file may not"
        fi
      elif [[ $code =~ $forbidden ]]; then
        complain "$rel:$n: calls ${BASH_REMATCH[0]} (the platform does that for the programs)"
      fi
    done < "$file"
  done < <(find "$top/$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
done

# Nothing outside platform/ includes SDL.
for dir in paint tunedit tuneplay melody convert tools fuzz bench; do
  [ -d "$top/$dir" ] || continue
  while IFS= read -r hit; do
    complain "${hit#"$top"/}: SDL included above the platform layer"
  done < <(grep -rn -E '#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL' "$top/$dir")
done

if [ "$failures" -gt 0 ]; then
  echo "$failures layering fault(s)"
  exit 1
fi
echo "program files reach the machine only through platform.h, bgi.h and bitmap.h"
