10 REM KELDORA
15 RANDOMIZE TIMER
20 REM
30 T=20
35 CLS:COLOR 15
40 PRINT "Welcome to  *** KELDORA ***"
50 PRINT
60 COLOR 10:PRINT "Rules (Y/N)";
70 INPUT A$:COLOR 15
80 PRINT
90 IF LEFT$(A$,1)<>"Y" AND LEFT$(A$,1)<>"y" THEN 310
95 COLOR 14
100 PRINT "I'll think of a three-digit number (like 532) and you have";T;"tries to guess it."
110 PRINT "After you tell me your guess, I'll print your score for that guess."
130 PRINT
140 PRINT "You get 1 point for each digit that's also in my number, and another point for"
150 PRINT "each correct digit that's also in the correct place."
170 PRINT
180 PRINT "If my number is   532"
190 PRINT "And you guess     421"
200 PRINT "You got 1 point (for the 2)."
210 PRINT
220 PRINT "If my number is   689"
230 PRINT "And you guess     692"
240 PRINT "You get 3 points (2 because of the 6, and the 9 adds the other point)."
260 PRINT
270 PRINT "But be careful!  Some scores (like 3 points) can be made in more than one way!!!"
290 PRINT
300 COLOR 15:PRINT "Here we go..."
310 REM
320 S(1)=INT(RND(1)*9)+1
330 S(2)=INT(RND(1)*10)
340 IF S(2)=S(1) THEN 330
350 S(3)=INT(RND(1)*10)
360 IF S(3)=S(2) THEN 350
370 IF S(3)=S(1) THEN 350
380 PRINT "I've picked my number."
400 FOR I=1 TO T
410 PRINT
420 L$=STR$(I):L$=RIGHT$(L$,LEN(L$)-1):COLOR 10:PRINT "Guess #";L$;
430 INPUT G:COLOR 15
440 IF G>=100 AND G<=999 THEN 470
450 PRINT "Hint: My number has three digits."
460 GOTO 410
470 P=0
480 FOR J=1 TO 3
490 D(J)=INT(G/100)
500 G=(G-D(J)*100)*10
510 NEXT J
520 REM
530 IF D(1)<>D(2) AND D(1)<>D(3) AND D(2)<>D(3) THEN 560
540 PRINT "Hint: In my number, all the digits are different."
550 GOTO 410
560 FOR J=1 TO 3
570 FOR K=1 TO 3
580 IF D(J)<>S(K) THEN 620
590 P=P+1
600 IF J<>K THEN 620
610 P=P+1
620 NEXT K
630 NEXT J
640 IF P=6 THEN 750
650 IF P<>1 THEN 680
660 PRINT P;"point for this one."
670 GOTO 690
680 PRINT P;"points for this one."
690 NEXT I
700 PRINT
710 PRINT
720 PRINT "Sorry, you didn't guess it."
730 PRINT "My number was";STR$(S(1)*100+S(2)*10+S(3));".":PRINT
740 GOTO 820
750 PRINT
760 PRINT
770 PRINT "You guessed it in";I;"guesses!!!"
780 REM
790 REM
800 REM
810 PRINT
820 COLOR 10:PRINT "Play again (Y/N)";
830 INPUT A$:COLOR 15
840 IF LEFT$(A$,1)="Y" OR LEFT$(A$,1)="y" THEN 290
850 PRINT:PRINT "Bye!"
860 END
