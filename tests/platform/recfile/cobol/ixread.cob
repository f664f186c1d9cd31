      *> Reads the test file in the order of each key and shows every
      *> status, so that the transcript can be compared line by line.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ixread.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "ixfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       COPY "ixrecord.cpy".
       WORKING-STORAGE SECTION.
       01 WS-NAME PIC X(1024).
       01 WS-ST   PIC XX.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "IXFILE"
           OPEN I-O IX
           DISPLAY "OPEN " WS-ST
           IF WS-ST NOT = "00"
               STOP RUN
           END-IF
           PERFORM READ-TO-END
           MOVE LOW-VALUES TO IX-REC
           MOVE "CCC" TO IX-C
           START IX KEY IS NOT LESS THAN IX-ALT1
           DISPLAY "START 1 " WS-ST
           PERFORM READ-TO-END
           MOVE LOW-VALUES TO IX-REC
           START IX KEY IS NOT LESS THAN IX-D
           DISPLAY "START 2 " WS-ST
           PERFORM READ-TO-END
           MOVE "ZZZ" TO IX-C
           START IX KEY IS NOT LESS THAN IX-ALT1
           DISPLAY "START 1 " WS-ST
           READ IX NEXT
           DISPLAY "READ " WS-ST
           CLOSE IX
           DISPLAY "CLOSE " WS-ST
           STOP RUN.
       READ-TO-END.
           PERFORM UNTIL WS-ST NOT = "00"
               READ IX NEXT
               IF WS-ST = "00"
                   DISPLAY "READ " WS-ST " " IX-REC
               ELSE
                   DISPLAY "READ " WS-ST
               END-IF
           END-PERFORM
           READ IX NEXT
           DISPLAY "READ " WS-ST.
