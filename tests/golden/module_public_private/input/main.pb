; A module with a public part, a private helper declared ahead of its use, and a public
; procedure that nobody calls.
DeclareModule Geo
  #Unit$ = "cm"
  Structure Circle
    r.d
  EndStructure
  Declare.d Area(*c.Circle)
  Declare.d Perimeter(*c.Circle)
EndDeclareModule

Module Geo
  Declare.d Squared(x.d) ; private, used before its definition

  Procedure.d Area(*c.Circle)
    ProcedureReturn #PI * Squared(*c\r)
  EndProcedure

  Procedure.d Perimeter(*c.Circle) ; public, never called
    ProcedureReturn 2 * #PI * *c\r
  EndProcedure

  Procedure.d Squared(x.d)
    ProcedureReturn x * x
  EndProcedure
EndModule

Procedure Report(text$)
  Debug text$
EndProcedure

#Label$ = "Area in " + Geo::#Unit$ ; built with a module's constant: stays behind the module

Define c.Geo::Circle
c\r = 2
Report(#Label$ + ": " + StrD(Geo::Area(@c)))
