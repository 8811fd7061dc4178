; The options file answers differently once the project constant is defined
IncludeFile "options.pbi"
#IDE_ProjectCompilerOptions = 1
IncludeFile "options.pbi"
#Title$ = "Options"
ShowOptions(#Title$ + ": " + #CompilerLabel$ + ", " + #ProjectLabel$)
