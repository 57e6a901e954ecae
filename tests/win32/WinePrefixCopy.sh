# Sourced by the Windows tests: copy_wine_prefix <template> <folder> makes a
# prefix of the test's own from the tree's. Wine only reads the system
# folder (over a gigabyte of DLLs), so the copy links to the template's
# files there; the registry and the user folders, which it writes, are
# copies of their own.
copy_wine_prefix() {
  local template=$1 prefix=$2 own
  cp -al "$template" "$prefix"
  for own in "$prefix"/*.reg "$prefix/drive_c/users" "$prefix/drive_c/ProgramData"; do
    rm -rf "$own"
    cp -a "$template/${own#"$prefix/"}" "$own"
  done
}
