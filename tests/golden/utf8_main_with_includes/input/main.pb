; main file in UTF-8
IncludePath "lib/"
XIncludeFile "wide.pbi"
XIncludeFile "wide.pbi"
IncludeFile "latin.pbi"
IncludePath ""
IncludeFile "plain.pbi"
Debug Wide() + Latin() + Plain() + "é"
