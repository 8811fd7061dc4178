XIncludeFile "util.pbi"
Helper()
