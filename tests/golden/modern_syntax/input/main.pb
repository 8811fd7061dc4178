; Tab indentation, continued lines, strings of every kind and entry points.
#Sep$ = "'"

ProcedureDLL.l Exported(a.l,
	b.l)	; kept although nothing here calls it
	ProcedureReturn Twice(a) +
	  b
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

Procedure Unused()
EndProcedure

Procedure Color()
EndProcedure

k$ = "it's"
sql$ = "WHERE key = '" + SqlEscape(k$) + "'" : c = ';' ; comment
If c = ':' Or
   c = ';'
  Debug "yes"
EndIf
