;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare Report ( text$ ) 
;}
;{ Functions
DeclareModule Geo
#Unit$ = "cm"
Structure Circle
r.d
EndStructure
Declare.d Area(*c.Circle)
EndDeclareModule
Module Geo
Declare.d Squared(x.d)
Procedure.d Area(*c.Circle)
ProcedureReturn #PI * Squared(*c\r)
EndProcedure
Procedure.d Squared(x.d)
ProcedureReturn x * x
EndProcedure
EndModule
Procedure Report(text$)
Debug text$
EndProcedure
#Label$ = "Area in " + Geo::#Unit$
Define c.Geo::Circle
c\r = 2
Report(#Label$ + ": " + StrD(Geo::Area(@c)))
;}
