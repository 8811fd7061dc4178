x = 1
IncludeFile "main.pb" ; back to the start
y = 2
