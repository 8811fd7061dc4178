;- Created with Kelvarin v1.2 by Lenno
;{ Declares
Declare ShowSplash (  ) 
;}
;{ Functions
Procedure ShowSplash()
CatchImage(0, ?Splash)
EndProcedure
DataSection
Splash: : IncludeBinary "../src/ui/splash.png"
EndDataSection
ShowSplash()
DataSection
Logo: : IncludeBinary "../src/logo.png"
EndDataSection
;}
