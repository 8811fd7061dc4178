;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Sep$ = "'"
;}
;{ Declares
DeclareDLL.l Exported ( a.l, b.l ) 
Declare.l Twice ( x.l ) 
Declare.s SqlEscape ( k$ ) 
Declare OnEvent (  ) 
;}
;{ Functions
ProcedureDLL.l Exported(a.l, b.l)
ProcedureReturn Twice(a) + b
EndProcedure
Procedure.l Twice(x.l)
ProcedureReturn x * 2
EndProcedure
Procedure$ SqlEscape(k$)
ProcedureReturn ReplaceString(k$, "'", "''")
EndProcedure
Runtime Procedure OnEvent()
Debug ~"say \"hi\" ; not a comment: Unused()"
EndProcedure
k$ = "it's"
sql$ = "WHERE key = '" + SqlEscape(k$) + "'"
c = ';'
If c = ':' Or c = ';'
Debug "yes"
EndIf
;}
