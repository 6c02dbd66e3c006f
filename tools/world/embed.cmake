# Writes OUT, the starter world of `zedoza-world new` as a table of its files' names and
# texts, from the files FILES (a |-separated list of names relative to DIR).
string(REPLACE "|" ";" files "${FILES}")
set(text "// The starter world's files, made at build time from tools/world/starter/.\n")
string(APPEND text "#include \"worldsource.h\"\n\nnamespace worldkit {\n\nconst StarterFile starterfiles[] = {\n")
foreach(f ${files})
  file(READ "${DIR}/${f}" body)
  string(APPEND text "    {\"${f}\", R\"zedoza(${body})zedoza\"},\n")
endforeach()
string(APPEND text "    {nullptr, nullptr}};\n\n}  // namespace worldkit\n")
file(WRITE "${OUT}.new" "${text}")
configure_file("${OUT}.new" "${OUT}" COPYONLY)
