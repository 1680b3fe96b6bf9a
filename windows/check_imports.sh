#!/usr/bin/env bash
# Fails unless every program in the folder imports only DLLs that come with Windows itself, so
# that the .exe files run without any DLL beside them.
#   check_imports.sh BIN_DIR
set -euo pipefail
bin=$1
allowed='^(kernel32|msvcrt|shell32|user32|advapi32|ws2_32|bcrypt|ntdll)\.dll$'
status=0
for program in showerid magdist showerchart popindex; do
  exe="$bin/$program.exe"
  if [ ! -f "$exe" ]; then
    echo "missing: $exe" >&2
    status=1
    continue
  fi
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  if [ -z "$dlls" ]; then
    echo "$exe: no imports found" >&2
    status=1
  fi
  for dll in $dlls; do
    if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
      echo "$exe imports $dll, which Windows does not bring" >&2
      status=1
    fi
  done
done
exit $status
