# The network file from an edge list "from,to,weight" with a header line, as
# a user would write it in awk: names numbered in an associative array, the
# tie lines kept until the vertex count is known.
#   mawk -F, -f network.awk edges.csv > edges.net
NR > 1 {
  gsub(/["']/, "")
  a = toupper($1); b = toupper($2)
  if (!(a in id)) { id[a] = ++n; name[n] = $1 }
  if (!(b in id)) { id[b] = ++n; name[n] = $2 }
  tie[++m] = id[a] " " id[b] " " ($3 == "" ? 0 : $3)
}
END {
  printf "*Vertices %d\r\n", n
  for (i = 1; i <= n; i++) printf "%d \"%s\"\r\n", i, name[i]
  printf "*Edges\r\n"
  for (i = 1; i <= m; i++) printf "%s\r\n", tie[i]
}
