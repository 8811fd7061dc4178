CompilerIf Defined(IDE_ProjectCompilerOptions, #PB_Constant)
  #ProjectLabel$ = "project"
CompilerElse
  #CompilerLabel$ = "compiler"
CompilerEndIf

CompilerIf Not Defined(ShowOptions, #PB_Procedure)
  Procedure ShowOptions(text$)
    Debug text$
  EndProcedure
CompilerEndIf
