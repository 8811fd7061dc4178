;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Title$ = "Options"
;}
;{ Declares
;}
;{ Functions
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
#IDE_ProjectCompilerOptions = 1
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
ShowOptions(#Title$ + ": " + #CompilerLabel$ + ", " + #ProjectLabel$)
;}
