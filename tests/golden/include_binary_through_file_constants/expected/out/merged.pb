;- Created with Kelvarin v1.2 by Lenno
;{ Constants
#Data$ = #PB_Compiler_FilePath + "../src/" + "data/"
#Icons$ = #PB_Compiler_FilePath + "../src/gfx/" + "icons/"
;}
;{ Declares
Declare ShowArt (  ) 
;}
;{ Functions
Procedure ShowArt()
CatchImage(0, ?Icon)
EndProcedure
DataSection
Icon: : IncludeBinary #Icons$ + "a.png"
Name: : Data.s "art.pbi" : IncludeBinary "../src/gfx/e.bin"
EndDataSection
ShowArt()
DataSection
Packed: : IncludeBinary #Data$ + "e.bin"
Direct: : IncludeBinary "../src/data/e.bin"
EndDataSection
;}
